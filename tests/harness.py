"""What the end-to-end, fault and terminal tests share: descriptors that
hold given bytes, what a reader finds left in one, and waits on what a
process is doing (read from /proc), each with a deadline, never a sleep."""

import os
import select
import tempfile
import time

# Long enough for valgrind and qemu on a loaded machine; a wait that runs
# out fails its test.
DEADLINE = 60


def pipe_holding(data):
    """The read end of a pipe that holds `data` and then ends."""
    r, w = os.pipe()
    os.write(w, data)
    os.close(w)
    return r


def file_holding(data):
    """A seekable file that holds `data`, open at its start."""
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        return os.dup(f.fileno())


def rest_of(fd):
    """What the next reader of `fd` finds, without blocking."""
    os.set_blocking(fd, False)
    chunks = []
    try:
        while select.select([fd], [], [], 0.2)[0]:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            chunks.append(chunk)
    except (BlockingIOError, OSError):
        pass
    return b"".join(chunks)


def wait_for(predicate, seconds=DEADLINE):
    """Whether `predicate` came true before the deadline."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def process_state(pid):
    """The state letter of `pid` (S sleeping, T stopped), or None once it
    has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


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


def wait_cpu_seconds(p):
    """Waits for the Popen `p` and gives its status and the CPU time it used."""
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, usage.ru_utime + usage.ru_stime
