"""Runs COMMAND and watches every process it starts, those that leave it
(a daemon's double fork) too. The run is ended, with its cause, once a
process of it has not run at all in SECONDS since it was forked, or once
none of them has run for SECONDS; MURV_WATCHDOG_SECONDS, default 60. However
the run ends (by itself, by a stall, by a signal, or by the end of this
command, as ctest ends a test at its deadline: SIGKILL to it and to what
has it as parent), every process of it is ended, and its cgroup removed.
usage: watchdog.py [--cgroup DIR] -- COMMAND [ARGS...]
With --cgroup, COMMAND runs in DIR, a cgroup made for it, and the run is
ended as soon as it reaches the cgroup's pids.max.
Exits with COMMAND's status (128 + N for signal N), or 1 when ended."""

import ctypes
import os
import select
import signal
import sys
import time
import traceback

TICKS = os.sysconf("SC_CLK_TCK")
PR_SET_CHILD_SUBREAPER = 36
# How long what is ended has to go on TERM before KILL, at most: the ARM64
# runs end wine's server and a namespace.
GRACE = 10


def seconds():
    return float(os.environ.get("MURV_WATCHDOG_SECONDS", "60"))


def stat_of(pid):
    """(name, state, parent, CPU ticks of all its threads, start in ticks
    after boot) of `pid`, or None once it has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            text = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    name = text[text.index("(") + 1:text.rindex(")")]
    fields = text[text.rindex(")") + 2:].split()
    return name, fields[0], int(fields[1]), int(fields[11]) + int(fields[12]), int(fields[19])


def tree(pid):
    """stat_of() for `pid` and every process below it, by process id."""
    stats = {}
    for name in os.listdir("/proc"):
        stat = name.isdigit() and stat_of(int(name))
        if stat:
            stats[int(name)] = stat
    children = {}
    for child, stat in stats.items():
        children.setdefault(stat[2], []).append(child)
    found, todo = {}, [pid]
    while todo:
        p = todo.pop()
        if p in stats:
            found[p] = stats[p]
            todo += children.get(p, [])
    return found


def switches(pid):
    """How often the main thread of `pid` was switched out, or 0 once it has
    gone: a wait that wakes to look again counts, as CPU ticks may not."""
    try:
        with open("/proc/%d/status" % pid) as f:
            return sum(int(line.split()[1]) for line in f if "ctxt_switches" in line)
    except (FileNotFoundError, ProcessLookupError):
        return 0


def describe(pid, stat):
    """`pid` with its name and command line, as a stall names it."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            line = " ".join(f.read().replace(b"\0", b" ").decode(errors="replace").split())
    except OSError:
        line = ""
    if len(line) > 100:
        line = line[:97] + "..."
    return "%d (%s%s)" % (pid, stat[0], ": " + line if line else "")


def wait_channel(pid):
    try:
        with open("/proc/%d/wchan" % pid) as f:
            return f.read().strip() or "-"
    except OSError:
        return "-"


# Where a thread sleeps, as wchan names it in part, when it waits for input
# (on a pipe, a terminal or a socket, or in poll or select) or for a time.
WAITS_THAT_END = ("pipe_read", "tty_read", "wait_woken", "unix_stream", "sk_wait_data", "poll",
                  "select", "nanosleep")


def asleep_for_good(pid):
    """Whether every thread of `pid` sleeps, and none waits for input or
    for a time: it waits on a lock, say, or is stopped. A thread that runs, or has been
    woken and not yet run, shows no wait at all."""
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return False
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/wchan" % (pid, task)) as f:
                wchan = f.read().strip()
        except OSError:
            return False
        if wchan in ("", "0") or any(w in wchan for w in WAITS_THAT_END):
            return False
    return bool(tasks)


class Watch:
    """The rule, over the tree of `root`: looked at now and then, it says
    why the run is stuck, or None. Every process of the tree counts but
    `root` itself when `below` is set (the watchdog, which is always
    looking). A process stuck at its start has used no CPU at all since it
    was forked (after fork in a threaded guest, qemu's child may wait
    forever on a lock the parent held), while wine's server may go on
    running: so each process is judged alone, and the tree as a whole.
    One that has used no CPU time may still have run, for less than a
    tick: it is stuck once it has not been switched in either, for the
    bound. A process with a child of its own waits on it (in wait4, or
    reading its output), one that waits for input waits on its writer (a
    pipeline's end, or murv for keys), and one that sleeps for a time
    wakes: none is judged alone while it does, and a writer that stalls
    is found itself. `cpu_limit`, in
    seconds, bounds the tree's CPU time too: a spin."""

    def __init__(self, root, bound, below=False, cpu_limit=None):
        self.root, self.bound, self.below, self.cpu_limit = root, bound, below, cpu_limit
        self.last, self.still_since = None, time.monotonic()
        # By (process id, start): its switches at the last look, and since
        # when it has neither run nor had a child.
        self.idle = {}

    def look(self):
        now = time.monotonic()
        with open("/proc/uptime") as f:
            uptime = float(f.read().split()[0])
        procs = tree(self.root)
        if self.below:
            procs.pop(self.root, None)
        living = {pid: s for pid, s in procs.items() if s[1] not in "ZX"}
        switched = {pid: switches(pid) for pid in living}
        parents = {s[2] for s in living.values()}
        idle = {}
        for pid, s in sorted(living.items()):
            since_fork = uptime - s[4] / TICKS
            was = self.idle.get((pid, s[4]))
            if pid in parents or (was and was[0] != switched[pid]):
                idle[pid, s[4]] = (switched[pid], now)
                continue
            idle[pid, s[4]] = was or (switched[pid], now - since_fork)
            if s[3] == 0 and now - idle[pid, s[4]][1] >= self.bound and asleep_for_good(pid):
                parent = stat_of(s[2])
                return ("%s has used no CPU time in the %d s since it was forked, and has not"
                        " run for %d s; its parent: %s" % (
                            describe(pid, s), since_fork, now - idle[pid, s[4]][1],
                            describe(s[2], parent) if parent else s[2]))
        self.idle = idle
        cpu = sum(s[3] for s in procs.values())
        activity = (cpu, sum(switched.values()), frozenset(procs))
        if activity != self.last:
            self.last, self.still_since = activity, now
        if living and now - self.still_since >= self.bound:
            return "no process of the run has run for %d s" % (now - self.still_since)
        if self.cpu_limit is not None and cpu >= self.cpu_limit * TICKS:
            return "the run used %d s of CPU time" % self.cpu_limit
        return None

    def listing(self):
        """The tree, a line a process, for the message that ends a run."""
        procs = tree(self.root)
        if self.below:
            procs.pop(self.root, None)
        lines = []
        for pid, s in sorted(procs.items()):
            lines.append("  %s, child of %d, state %s in %s, CPU %.2f s" % (
                describe(pid, s), s[2], s[1], wait_channel(pid), s[3] / TICKS))
        return lines


def say(text):
    """A line on standard error, which may be closed by now (ctest reads no
    more after its deadline)."""
    try:
        sys.stderr.write("watchdog: %s\n" % text)
        sys.stderr.flush()
    except OSError:
        pass


def signal_all(pids, sig):
    for pid in pids:
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass


def reap():
    """Reaps every child that has ended; gives {pid: status}."""
    ended = {}
    while True:
        try:
            pid, status = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return ended
        if pid == 0:
            return ended
        ended[pid] = status


def cgroup_procs(group):
    try:
        with open(os.path.join(group, "cgroup.procs")) as f:
            return [int(line) for line in f]
    except FileNotFoundError:
        return []


def end_all(group, grace):
    """Ends every process below this one and in `group`, TERM then KILL
    after `grace` seconds, reaps them, and removes `group`."""
    def left():
        procs = tree(os.getpid())
        procs.pop(os.getpid())
        pids = {pid for pid, s in procs.items() if s[1] not in "ZX"}
        return sorted(pids | set(cgroup_procs(group) if group else []))
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = left()
        if sig == signal.SIGKILL and pids:
            say("killed what did not end on TERM: %s" % " ".join(map(str, pids)))
        signal_all(pids, sig)
        if sig == signal.SIGTERM:
            # A stopped process takes TERM only once it runs again.
            signal_all(pids, signal.SIGCONT)
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            reap()
            if not left():
                break
            time.sleep(0.05)
    while group and os.path.isdir(group):
        try:
            os.rmdir(group)
        except OSError:
            if time.monotonic() > deadline + grace:
                say("could not remove %s" % group)
                break
            reap()
            time.sleep(0.05)


def status_of(wait_status):
    if os.WIFSIGNALED(wait_status):
        return 128 + os.WTERMSIG(wait_status)
    return os.WEXITSTATUS(wait_status)


def peak(group):
    """What the pids controller says of `group`: how many tasks at most and
    allowed, and whether a fork failed at the limit."""
    def read(name):
        try:
            with open(os.path.join(group, name)) as f:
                return f.read().strip()
        except OSError:
            return None
    events = read("pids.events") or ""
    reached = any(line.split() != ["max", "0"] for line in events.splitlines()
                  if line.startswith("max "))
    return read("pids.peak") or "unknown", read("pids.max"), reached


def keep(command, group, caller, report):
    """The keeper, a process of its own outside its caller's tree: runs and
    watches `command`, ends all, and writes the status on `report`."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    wake_r, wake_w = os.pipe()
    os.set_blocking(wake_w, False)
    signal.set_wakeup_fd(wake_w)
    asked = []
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda n, _: asked.append(n))
    signal.signal(signal.SIGCHLD, lambda n, _: None)
    # Only now may the caller pass a signal on: it knows the keeper by this.
    os.write(report, b"%d\n" % os.getpid())

    child = os.fork()
    if child == 0:
        try:
            if group:
                with open(os.path.join(group, "cgroup.procs"), "w") as f:
                    f.write("%d\n" % os.getpid())
            signal.set_wakeup_fd(-1)
            for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGCHLD,
                        signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(sig, signal.SIG_DFL)
            os.execvp(command[0], command)
        except OSError as e:
            say("cannot run %s: %s" % (command[0], e))
        os._exit(127)

    bound = seconds()
    tick = min(1.0, bound / 4)
    watch = Watch(os.getpid(), bound, below=True)
    status, cause, next_look = None, None, time.monotonic() + tick
    while status is None and cause is None:
        ready, _, _ = select.select([caller, wake_r], [], [], max(0, next_look - time.monotonic()))
        if wake_r in ready:
            os.read(wake_r, 512)
        ended = reap()
        if child in ended:
            status = status_of(ended[child])
        elif caller in ready and not os.read(caller, 1):
            cause = "its caller ended (a deadline?): the run is ended"
        elif asked:
            # ctest from 3.27 on may be told to send TERM at its deadline.
            cause = "ended by %s; its processes:\n%s" % (signal.Signals(asked[0]).name,
                                                         "\n".join(watch.listing()))
        elif group and peak(group)[2]:
            cause = ("the run reached its cgroup's limit of %s tasks and is ended: something"
                     " started processes in a loop" % peak(group)[1])
        elif time.monotonic() >= next_look:
            next_look = time.monotonic() + tick
            stuck = watch.look()
            if stuck:
                cause = stuck + "; the run is ended. Its processes:\n" + "\n".join(
                    watch.listing())
    if cause:
        say(cause)
    if group:
        most, allowed, reached = peak(group)
        if reached and status is not None:
            say("the run reached its cgroup's limit of %s tasks: something started processes"
                " in a loop" % allowed)
            status = 1
        elif not reached:
            say("at most %s tasks at once, of %s allowed" % (most, allowed))
    end_all(group, min(GRACE, bound))
    try:
        os.write(report, b"%d\n" % (1 if status is None else status))
    except BrokenPipeError:
        pass  # the caller has ended, and none waits for the status


def main(args):
    group = None
    if args[:1] == ["--cgroup"]:
        group, args = args[1], args[2:]
    if args[:1] != ["--"] or len(args) < 2:
        sys.exit(__doc__)
    command = args[1:]
    # A signal that comes before the keeper is known is passed on once it
    # is, not lost nor fatal.
    keeper, early = None, []

    def forward(n, _):
        if not keeper:
            early.append(n)
            return
        try:
            os.kill(keeper, n)
        except ProcessLookupError:
            pass  # it has ended, its status on the way
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, forward)
    # The keeper is the child of a child that ends at once: ctest's kill
    # at a deadline, which follows parents, never reaches it, and it sees
    # this process end.
    caller_r, caller_w = os.pipe()
    report_r, report_w = os.pipe()
    middle = os.fork()
    if middle == 0:
        os.close(caller_w)
        os.close(report_r)
        if os.fork() == 0:
            try:
                keep(command, group, caller_r, report_w)
            except BaseException:
                traceback.print_exc()
                end_all(group, GRACE)
            os._exit(0)
        os._exit(0)
    os.close(caller_r)
    os.close(report_w)
    os.waitpid(middle, 0)
    lines = b""
    while True:
        got = os.read(report_r, 64)
        if not got:
            break
        lines += got
        if keeper is None and b"\n" in lines:
            keeper = int(lines.split(b"\n")[0])
            for n in early:
                forward(n, None)
    lines = lines.split()
    if len(lines) < 2:
        say("the keeper of the run ended without its status")
        sys.exit(1)
    sys.exit(int(lines[1]))


if __name__ == "__main__":
    main(sys.argv[1:])
