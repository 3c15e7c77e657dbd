"""What the end-to-end, fault, terminal and wine tests share: descriptors
that hold given bytes, what a reader finds left in one, waits on what a
process is doing (read from /proc), each with a deadline, never a sleep,
the end of every process of a session,
faults made on purpose in murv's system calls, the wine suites' paths and
helper programs, the fixed address layout that wine's programs need to
start every time, and DOSBox's settings for the DOS and docs suites."""

import ctypes
import os
import select
import signal
import shutil
import subprocess
import tempfile
import time

# Long enough for valgrind and qemu on a loaded machine; a wait that runs
# out fails its test.
DEADLINE = 60


# Replies and the status they give, for every platform's suite: (input,
# options, status, left for the next reader; on a pipe, if different).
REPLIES = [
    (b"n\n", ["Y", "N"], 2, b"", None),
    (b"y\r\n", ["Y", "N"], 1, b"", None),
    (b"y\rn\n", ["Y", "N"], 0, b"", None),
    (b"", ["Y", "N"], 0, b"", None),
    (b"\n", ["Y", "N"], 0, b"", None),
    (b"\n", ["Y", ""], 2, b"", None),
    (b"abcdefghijkl\n", ["ABCDEFGHI"], 1, b"kl\n", None),
    (b"abcdefghij\nnext\n", ["ABCDEFGHI", "ABCDEFGHIJ"], 1, b"\nnext\n", None),
    (b"abcdefghi\nnext\n", ["ABCDEFGHI"], 1, b"next\n", None),
    (b"yes", ["YES", "YE"], 2, b"", None),
    (b"a\0b\n", ["A", "", "AB"], 2, b"", None),
    (b"\0yes\n", ["", "yes"], 0, b"", None),
    (b"ye\x1as\n", ["Y", "YE"], 1, b"\x1as\n", b"s\n"),
    (b"\x1ay\n", ["Y"], 0, b"\x1ay\n", b"y\n"),
    # A lone CR before a NUL or a Ctrl-Z: the NUL ends the reply, the
    # Ctrl-Z the input.
    (b"a\r\0b\n", ["A", "A\r"], 1, b"", None),
    (b"a\r\x1ab\n", ["A", "A\r"], 1, b"\x1ab\n", b"b\n"),
    # The CR is the tenth byte: the byte after it is looked at, and given
    # back where the input can seek.
    (b"abcdefghi\rX\n", ["ABCDEFGHI"], 1, b"X\n", b"\n"),
    (b"abcdefghi\r\nnext\n", ["ABCDEFGHI"], 1, b"next\n", None),
    (b"q\nq\n", ["Q", "Q", "Q"], 1, b"q\n", None),
    (b"1\n", ["!"], 0, b"", None),
    # Answers reach murv as given: not split at blanks, not expanded as
    # file names.
    (b"a b\n", ["a", "A B"], 2, b"", None),
    (b"*\n", ["*"], 1, b"", None),
]

# Linux's personality flag that starts programs at the addresses they were
# linked for, unmoved by the kernel's randomizing.
ADDR_NO_RANDOMIZE = 0x0040000

# DOSBox with no sound, as fast as it goes.
DOSBOX_CONF = """[sdl]
output=surface
[cpu]
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
"""


def fixed_address_layout():
    """Makes every program started from here on keep its linked address
    layout. wine, run without its preloader (as Debian's is), maps one page
    at a fixed address as each Windows program starts, after the kernel has
    placed the heap at random within a gigabyte above wine's loader: about
    one start in 5,000 finds the heap there and fails, and cmd reports the
    program not found (9009), or wine ends with status 1 and no output.
    Where the system refuses the flag, programs start as before."""
    libc = ctypes.CDLL(None, use_errno=True)
    current = libc.personality(0xffffffff)
    if current != -1:
        libc.personality(current | ADDR_NO_RANDOMIZE)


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


def session_of(pid):
    """The session `pid` belongs to, or None once it has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[3])
    except (FileNotFoundError, ProcessLookupError):
        return None


def living_in(sessions):
    """The processes of `sessions` that have not ended (a zombie has)."""
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        if int(fields[3]) in sessions and fields[0] not in "ZX":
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


def wait_cpu_seconds(p):
    """Waits for the Popen `p` and gives its status and the CPU time it used."""
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, usage.ru_utime + usage.ru_stime


# Faults made on purpose: strace makes one of murv's system calls fail, or
# take less than it was given, as a signal or a busy descriptor would, so
# that the paths no real situation reaches on demand can be run.
TRACED_CALLS = {"read": "read", "writev": "writev", "poll": "?poll,ppoll"}


def fault_injection_missing(command):
    """Why strace cannot make faults in `command`'s own system calls, or
    None when it can."""
    if shutil.which("strace") is None:
        return "strace not found (Debian: strace)"
    if len(command) != 1:
        # valgrind or qemu makes the calls on murv's behalf, among its own.
        return "strace's faults would hit %s's calls, not murv's" % os.path.basename(command[0])
    # The faults count calls from the start: no loader or sanitizer may
    # make calls of these kinds before murv's first write.
    with tempfile.NamedTemporaryFile() as trace:
        p = subprocess.run(traced(command + [""], [], trace.name), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        calls = trace.read().decode(errors="replace").splitlines()
    if p.stderr:
        # strace's own complaint, or a sanitizer's, ends with the reason.
        reason = p.stderr.decode(errors="replace").strip().splitlines()[-1]
        return "murv cannot run under strace here: %s" % reason
    if not calls or not all(c.startswith("writev(1,") for c in calls):
        return "this build makes calls of its own beside murv's: %s" % "; ".join(calls[:3])
    return None


def traced(command, faults, trace):
    """`command` under strace, with each of `faults`, a (call, what, nth)
    such as ("read", "error=EINTR", 2) or ("writev", "retval=5", 1), made
    to happen once, at the nth call of its kind, instead of the call; its
    calls of those kinds go to the file `trace`."""
    args = ["strace", "-qq", "-o", trace, "-e", "trace=" + ",".join(TRACED_CALLS.values())]
    for call, what, nth in faults:
        args += ["-e", "inject=%s:%s:when=%d" % (TRACED_CALLS[call], what, nth)]
    return args + command


def injected(trace):
    """The calls that the faults replaced, from a trace `traced` wrote."""
    with open(trace, errors="replace") as f:
        return [line for line in f if line.rstrip().endswith("(INJECTED)")]


# The wine suites: paths as a Windows program names them, and the small
# Windows programs they build to run murv.exe as wine's loader never does.
MINGW_CC = "x86_64-w64-mingw32-gcc"


def windows_path(path):
    """The path on drive Z:, which a wine prefix maps to /."""
    return "Z:" + path.replace("/", "\\")


def build_probe(name, directory):
    """tests/wine/NAME.c built with mingw-w64 as DIRECTORY/NAME.exe; its path."""
    exe = os.path.join(directory, name + ".exe")
    subprocess.run([MINGW_CC, "-O2", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o", exe,
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine",
                                 name + ".c")],
                   check=True)
    return exe
