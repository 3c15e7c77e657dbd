"""Waits on what a process is doing, read from /proc, each with a
deadline, never a sleep; runs that fail only once the watchdog's rule finds
them stuck, or they spin; and the end of every process of a session."""

import os
import signal
import subprocess
import time

import watchdog

# Long enough for valgrind and qemu on a loaded machine; a wait that runs
# out fails its test.
DEADLINE = 60


def wait_for(predicate, seconds=DEADLINE):
    """Whether `predicate` came true before the deadline."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command's name, from the
    state on, or None once `pid` has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None


def process_state(pid):
    """The state letter of `pid` (S sleeping, T stopped), or None once it
    has gone."""
    fields = stat_fields(pid)
    return fields and fields[0]


def job_state(pid):
    """The state letter of `pid` and whether its process group has the
    terminal, or None once it has gone."""
    fields = stat_fields(pid)
    return fields and (fields[0], fields[2] == fields[5])


def blocked_in(pid, *calls):
    """Whether `pid` sleeps in the kernel in one of `calls`, named as its
    /proc wchan names them in part: "poll", "pipe_write", "wait_woken" (a
    terminal read). Under valgrind or qemu the call is made by the same
    process on murv's behalf, so the wait still tells."""
    try:
        with open("/proc/%d/wchan" % pid) as f:
            wchan = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return False
    return process_state(pid) == "S" and any(c in wchan for c in calls)


def wait_blocked_in(pid, *calls):
    return wait_for(lambda: blocked_in(pid, *calls))


def activity(pid):
    """How much the main thread of `pid` has run: its CPU time in clock
    ticks and the times it was switched out, by itself or not; None once
    it has gone."""
    task = "/proc/%d/task/%d/" % (pid, pid)
    try:
        with open(task + "stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open(task + "status") as f:
            switches = [int(line.split()[1]) for line in f if "ctxt_switches" in line]
    except (FileNotFoundError, ProcessLookupError):
        return None
    return int(fields[11]) + int(fields[12]), sum(switches)


def writes_made(pid):
    """How many write calls `pid` has made (writev among them), or None once
    it has gone or where the system keeps no count."""
    try:
        with open("/proc/%d/io" % pid) as f:
            return next(int(line.split()[1]) for line in f if line.startswith("syscw:"))
    except (FileNotFoundError, ProcessLookupError, StopIteration):
        return None


def run_watched(command, stdin=None, stdout=subprocess.PIPE, preexec_fn=None, env=None):
    """Runs `command` as subprocess.run would, standard error to a pipe,
    and gives its status, output and standard error. It waits on the
    process, not on a clock, so that a loaded machine, or qemu on one, may
    take as long as it needs: the run fails only once the watchdog's rule
    finds it stuck for DEADLINE seconds, or once it has used DEADLINE
    seconds of CPU time (a spin), it and what it started."""
    p = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                         preexec_fn=preexec_fn, env=env)
    watch = watchdog.Watch(p.pid, DEADLINE, cpu_limit=DEADLINE)
    while True:
        try:
            out, err = p.communicate(timeout=0.5)
            return p.returncode, out or b"", err
        except subprocess.TimeoutExpired:
            pass
        stuck = watch.look()
        if stuck:
            for pid in watchdog.tree(p.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            p.communicate()
            raise AssertionError("%s: %s" % (" ".join(map(str, command)), stuck))


def still_for(pid, seconds):
    """Whether `pid`, asleep, neither runs nor wakes in `seconds`: no CPU
    tick and no switch. A wait that spins, or wakes to look again, gains
    both; a loaded machine changes neither for a sleeping thread. Under
    valgrind or qemu the call sleeps in the same thread."""
    before = activity(pid)
    time.sleep(seconds)
    after = activity(pid)
    return before is not None and before == after


def session_of(pid):
    """The session `pid` belongs to, or None once it has gone."""
    fields = stat_fields(pid)
    return fields and int(fields[3])


def living_in(sessions):
    """The processes of `sessions` that have not ended (a zombie has)."""
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        fields = stat_fields(int(name))
        if fields and int(fields[3]) in sessions and fields[0] not in "ZX":
            pids.append(int(name))
    return pids


def end_sessions(sessions):
    """Waits until every process of `sessions` has ended, once they have
    been hung up; whatever outlives the deadline is killed and waited for.
    A process started in a session of its own is not waited for."""
    if wait_for(lambda: not living_in(sessions)):
        return
    for pid in living_in(sessions):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    wait_for(lambda: not living_in(sessions))
