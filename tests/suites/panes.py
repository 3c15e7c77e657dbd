"""Detached tmux panes of fixed size, each on a server of its own, for the
suites that run murv in a real terminal: the terminal, docs and wine
terminal suites, and docs/picture.py's tmux."""

import contextlib
import os
import shlex
import shutil
import subprocess
import tempfile
import termios
import unittest

from proc import end_sessions, session_of, wait_for

SOCKETS = ("murv-test-%d-%d" % (os.getpid(), n) for n in range(1000000))
socket = None
# The servers that may be running: each is stopped when its test ends, and
# any left by end_servers when the suite ends, however it ends.
servers = set()


def kill_server(name):
    subprocess.run(["tmux", "-L", name, "kill-server"], capture_output=True)
    servers.discard(name)
    # tmux leaves the socket behind.
    with contextlib.suppress(FileNotFoundError):
        os.remove(os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), "tmux-%d" % os.getuid(),
                               name))


def end_servers():
    """Stops every server a test left running."""
    for name in list(servers):
        kill_server(name)


def new_server():
    """Sends the tmux commands from here on to a new server. A server of
    its own for each pane: a new server on the socket of one that is still
    shutting down may fail to start."""
    global socket
    socket = next(SOCKETS)
    servers.add(socket)


def stop_server():
    """Stops the current server, and gives back once every process of its
    panes, which outlive it for a moment, has ended."""
    sessions = pane_sessions()
    kill_server(socket)
    end_sessions(sessions)


def pane_sessions():
    """The sessions of the current server's panes, each led by the pane's
    first process; none when no server runs."""
    p = subprocess.run(["tmux", "-L", socket, "list-panes", "-a", "-F", "#{pane_pid}"],
                       capture_output=True, text=True)
    return {s for s in (session_of(int(pid)) for pid in p.stdout.split()) if s is not None}


def tmux(*args):
    """Runs a tmux command on the current test's own server."""
    p = subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(args),
                       capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError("tmux %s: %s" % (args[0], p.stderr.strip()))
    return p.stdout


def type_line(line):
    """Types `line` and Enter into the current pane."""
    tmux("send-keys", "-l", line)
    tmux("send-keys", "Enter")


def pgrep(mark):
    """The murv processes whose command line holds `mark`."""
    p = subprocess.run(["pgrep", "-f", mark], capture_output=True, text=True)
    pids = []
    for pid in p.stdout.split():
        try:
            with open("/proc/%s/cmdline" % pid) as f:
                if "murv" in f.read():
                    pids.append(int(pid))
        except FileNotFoundError:
            pass
    return pids


def pane_reads_keys_one_by_one():
    """Whether the current pane's terminal is out of canonical mode, as
    wine's console leaves it once a program first reads from it."""
    fd = os.open(tmux("display", "-p", "#{pane_tty}").strip(),
                 os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return not termios.tcgetattr(fd)[3] & termios.ICANON
    finally:
        os.close(fd)


class PaneCase(unittest.TestCase):
    """A detached tmux pane for each test, with a directory of its own.
    Where `murv` is set, a script that start() runs names it as $MURV."""

    murv = None

    def setUp(self):
        new_server()
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        # A pane's processes may still write into the folder as they end (a
        # shell saves its history when hung up, here where HOME is).
        stop_server()
        shutil.rmtree(self.dir)

    @contextlib.contextmanager
    def fresh_pane(self):
        """For one case of a table: the pane is stopped once the case ends,
        passed or failed, and the next gets a new one."""
        try:
            yield
        finally:
            self.tearDown()
            self.setUp()

    def start(self, script):
        """Runs `script` under sh in a new 80x24 pane."""
        path = os.path.join(self.dir, "script.sh")
        with open(path, "w") as f:
            if self.murv:
                f.write("MURV=%s\n" % shlex.quote(self.murv))
            f.write("cd %s\n%s\nsleep 60\n" % (shlex.quote(self.dir), script))
        tmux("new-session", "-d", "-x", "80", "-y", "24", "sh " + shlex.quote(path))

    def cursor(self):
        return tuple(int(n) for n in tmux("display", "-p", "#{cursor_x} #{cursor_y}").split())

    def result(self, name):
        """A file the script wrote, once it has touched "done"."""
        wait_for(lambda: os.path.exists(os.path.join(self.dir, "done")))
        with open(os.path.join(self.dir, name)) as f:
            return f.read()
