"""The watchdog of the wine, qemu and DOSBox runs: a run that stalls is
ended within its bound, with a message that names what stalled; one that
only waits is not; and however a run ends, nothing of it is left.

usage: watchdog_test.py
Exits with 77 (skipped) when not on Linux."""

import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import textwrap
import threading
import time
import unittest

from harness import main
from proc import living_in, process_state, stat_fields, wait_for

WATCHDOG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "watchdog.py")
# The bound the runs here are given, in seconds, and how much later than
# it a stalled run must have ended, at most, from its first line: a look
# every quarter of the bound and the end of what it started, each waiting
# for a CPU on a loaded machine.
BOUND = 2
LATE = 8
GROUPS = itertools.count()
# A run that does not end by then has hung the watchdog itself.
HUNG = 60


def python(code):
    return [sys.executable, "-c", textwrap.dedent(code)]


# Uses CPU for SECONDS, then prints a line.
SPIN = """
import sys, time
start = time.monotonic()
while time.monotonic() - start < float(sys.argv[1]):
    pass
print("done")
"""


class Run:
    """The watchdog over `command`, in a session of its own, so that the
    test sees every process of the run, the watchdog's keeper too; with
    `first_line`, the command's first line (process ids) is read at once,
    and the run is timed from then, not from the start of interpreters."""

    def __init__(self, command, bound=BOUND, cgroup=None, first_line=False, wrapper=()):
        env = dict(os.environ, MURV_WATCHDOG_SECONDS=str(bound))
        self.p = subprocess.Popen(list(wrapper) + [sys.executable, WATCHDOG] + (
            ["--cgroup", cgroup] if cgroup else []) + ["--"] + command, env=env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        self.first = self.p.stdout.readline().decode() if first_line else None
        began = time.monotonic()
        self.result = None

        def finish():
            out, err = self.p.communicate()
            self.result = (self.p.returncode, out.decode(), err.decode(),
                           time.monotonic() - began)
        # Runs side by side: each is timed to its own end. A run that hangs
        # must not hold this suite at its exit too.
        self.waiter = threading.Thread(target=finish, daemon=True)
        self.waiter.start()

    def finish(self):
        """(status, output, watchdog's message, seconds it took)."""
        self.waiter.join(HUNG)
        if self.result is None:
            self.end()
            raise AssertionError("the watchdog had not ended in %d s" % HUNG)
        return self.result

    def left(self):
        """What of the run is still running, once it has had time to end."""
        wait_for(lambda: not living_in([self.p.pid]), HUNG)
        return living_in([self.p.pid])

    def end(self):
        for pid in living_in([self.p.pid]):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def gone(pid):
    return process_state(pid) in (None, "Z")


class Stalls(unittest.TestCase):
    # (what stalls, the command, the message that names it, from its first
    # line: the parent's process id and the child's; each span it gives
    # is at least the bound, and less than twice it, a late look and all)
    CASES = [
        # A forked child that never runs while its parent spins: the
        # tree as a whole keeps running.
        ("a child that never ran", python("""
            import os, signal, time
            child = os.fork()
            if child == 0:
                os.kill(os.getpid(), signal.SIGSTOP)
            print(os.getpid(), child, flush=True)
            start = time.monotonic()
            while time.monotonic() - start < 60:
                pass
            """), r"%(child)d \(%(name)s.* has used no CPU time in the (\d+) s since it was "
         r"forked, and has not run for (\d+) s; its parent: %(parent)d \(%(name)s"),
        # Both processes have run, and stop.
        ("the whole tree", python("""
            import os, signal, time
            child = os.fork()
            if child:
                print(os.getpid(), child, flush=True)
            start = time.process_time()
            while time.process_time() - start < 0.1:
                pass
            os.kill(os.getpid(), signal.SIGSTOP)
            """), r"no process of the run has run for (\d+) s; the run is ended. Its processes: "
         r"%(parent)d \(%(name)s.*, state T .* %(child)d \(%(name)s.*, state T"),
    ]

    def test_ended_in_time_and_named(self):
        runs = [(name, want, Run(command, first_line=True)) for name, command, want in self.CASES]
        for name, want, run in runs:
            with self.subTest(name):
                status, _, err, took = run.finish()
                self.assertEqual(status, 1, err)
                self.assertLess(took, BOUND + LATE, err)
                parent, child = map(int, run.first.split())
                named = re.search("watchdog: " + want % {
                    "parent": parent, "child": child,
                    "name": os.path.basename(sys.executable)[:15]}, " ".join(err.split()))
                self.assertTrue(named, err)
                for span in named.groups():
                    self.assertTrue(BOUND <= int(span) < 2 * BOUND, err)
                self.assertEqual(run.left(), [])


class Waits(unittest.TestCase):
    # Runs that pass the bound several times over without a stall: (what
    # it is, the command). Each ends by itself, printing "done".
    CASES = [
        ("a shell that waits for its child", ["sh", "-c", "%s -c '%s' %d; :" % (
            sys.executable, SPIN, 3 * BOUND)]),
        ("a shell that reads its child's output", ["sh", "-c", "x=$(%s -c '%s' %d); echo $x" % (
            sys.executable, SPIN, 3 * BOUND)]),
        ("a reader whose input comes after the bound", ["sh", "-c", "%s -c '%s' %d | cat" % (
            sys.executable, SPIN, 3 * BOUND)]),
        ("a sleep past the bound beside a process that runs", ["sh", "-c", "%s -c '%s' %d & "
         "sleep %d; wait" % (sys.executable, SPIN, 3 * BOUND, 3 * BOUND)]),
        ("a process that only wakes now and then", python("""
            import time
            for _ in range(%d):
                time.sleep(0.1)
            print("done")
            """ % (30 * BOUND))),
    ]

    def test_not_ended(self):
        runs = [(name, Run(command)) for name, command in self.CASES]
        for name, run in runs:
            with self.subTest(name):
                status, out, err, _ = run.finish()
                self.assertEqual((status, out, err), (0, "done\n", ""))


class Ends(unittest.TestCase):
    def test_status_and_what_left_the_tree(self):
        # A daemon's double fork: the sleep's parent ends and it goes on,
        # deaf to TERM.
        run = Run(["sh", "-c", "(trap '' TERM; sleep 1000 & echo $!); exit 3"], first_line=True)
        status, _, err, _ = run.finish()
        self.assertEqual(status, 3, err)
        self.assertTrue(wait_for(lambda: gone(int(run.first))), "the daemon was left")

    def test_caller_ended(self):
        # ctest ends a test at its deadline as kill_as_ctest does; a signal
        # to the watchdog is passed on. Nothing is left, nor the cgroup.
        def term(pid):
            os.kill(pid, signal.SIGTERM)
        for way in (kill_as_ctest, term):
            for group in (None, pids_cgroup()):
                with self.subTest(way.__name__, cgroup=group):
                    if group == "":
                        self.skipTest("no pids cgroup to make (needs root and the pids "
                                      "controller)")
                    if group:
                        self.addCleanup(remove, group)
                    run = Run(["sh", "-c", "echo $$; sleep 1000"], bound=HUNG, cgroup=group,
                              first_line=True)
                    # A case that fails leaves nothing stopped or running.
                    self.addCleanup(run.end)
                    way(run.p.pid)
                    _, _, err, _ = run.finish()
                    if way == term:
                        # What ran when the signal came.
                        self.assertRegex(" ".join(err.split()), "watchdog: ended by SIGTERM; "
                                         "its processes: %s \\(sh" % run.first.strip())
                    else:
                        self.assertEqual(err.splitlines()[0], "watchdog: its caller ended (a "
                                         "deadline?): the run is ended")
                    # The keeper fails on none of this: its caller may be gone.
                    self.assertNotIn("Traceback", err)
                    self.assertEqual(run.left(), [])
                    self.assertTrue(gone(int(run.first)))
                    if group:
                        self.assertTrue(wait_for(lambda: not os.path.exists(group)),
                                        "the cgroup was left")

    def test_signal_at_start(self):
        # A TERM that comes while the watchdog has its keeper but not yet
        # its process id, as strace sends it there, is passed on all the same.
        if shutil.which("strace") is None:
            self.skipTest("strace not found (Debian: strace)")
        run = Run(["sleep", "1000"], bound=HUNG, wrapper=[
            "strace", "-qq", "-o", os.devnull, "-e", "trace=wait4",
            "-e", "inject=wait4:signal=TERM:when=1"])
        self.addCleanup(run.end)
        status, _, err, _ = run.finish()
        self.assertEqual(status, 1, err)
        self.assertTrue(err.startswith("watchdog: ended by SIGTERM; its processes:\n"), err)
        self.assertNotIn("Traceback", err)
        self.assertEqual(run.left(), [])

    def test_cgroup_limit(self):
        group = pids_cgroup()
        if not group:
            self.skipTest("no pids cgroup to make (needs root and the pids controller)")
        self.addCleanup(remove, group)
        with open(os.path.join(group, "pids.max"), "w") as f:
            f.write("8\n")
        # Forks for ever, whether they fail or not.
        run = Run(python("""
            import os, time
            while True:
                try:
                    if os.fork() == 0:
                        time.sleep(1000)
                except OSError:
                    time.sleep(0.01)
            """), bound=HUNG, cgroup=group)
        status, _, err, _ = run.finish()
        self.assertEqual(status, 1, err)
        self.assertIn("watchdog: the run reached its cgroup's limit of 8 tasks", err)
        self.assertEqual(run.left(), [])
        self.assertFalse(os.path.exists(group), "the cgroup was left")


def remove(group):
    """Removes `group` if a failed watchdog left it, and what runs in it."""
    def emptied():
        with open(os.path.join(group, "cgroup.procs")) as f:
            pids = [int(pid) for pid in f.read().split()]
        for pid in pids:
            os.kill(pid, signal.SIGKILL)
        return not pids
    if os.path.isdir(group) and wait_for(emptied, HUNG):
        os.rmdir(group)


def kill_as_ctest(pid):
    """What ctest does at a test's deadline: stops `pid`, does the same to
    each of its children, then kills it. One may have ended or been reaped
    meanwhile (the watchdog's middle process): ctest goes on, and so does
    this."""
    def kill(sig):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass
    kill(signal.SIGSTOP)
    for name in os.listdir("/proc"):
        fields = name.isdigit() and stat_fields(int(name))
        if fields and int(fields[1]) == pid:
            kill_as_ctest(int(name))
    kill(signal.SIGKILL)


def pids_cgroup():
    """A new cgroup with the pids controller, or "" when none can be made."""
    for top in ("/sys/fs/cgroup/pids", "/sys/fs/cgroup", "/sys/fs/cgroup/unified"):
        group = os.path.join(top, "murv-watchdog-test-%d-%d" % (os.getpid(), next(GROUPS)))
        try:
            if os.path.exists(os.path.join(top, "cgroup.subtree_control")):
                with open(os.path.join(top, "cgroup.subtree_control"), "w") as f:
                    f.write("+pids\n")
            os.mkdir(group)
        except OSError:
            continue
        if os.path.exists(os.path.join(group, "pids.max")):
            return group
        os.rmdir(group)
    return ""


if __name__ == "__main__":
    if not sys.platform.startswith("linux"):
        print("watchdog tests skipped: not on Linux")
        sys.exit(77)
    main()
