"""What the end-to-end, fault, terminal and wine tests, and docs/picture.py,
share: the run of a suite that names its skipped cases, descriptors that
hold given bytes, what a reader finds left in one, waits on what a process
is doing (read from /proc), each with a deadline, never a sleep, runs that
fail only once the watchdog's rule finds them stuck, or they spin, the end
of every process of a session, faults made on purpose in murv's system
calls, the wine suites' paths and helper programs, the fixed address layout
that wine's programs need to start every time, and DOSBox's settings for
the DOS and docs suites, and the files of the source tree that the docs suite
and the package suite of an archive read."""

import ctypes
import os
import select
import signal
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import watchdog

# Long enough for valgrind and qemu on a loaded machine; a wait that runs
# out fails its test.
DEADLINE = 60


# What a skip's reason starts with when the case does not apply to the
# build under test (a Windows program has no pseudo-terminal): no tool is
# missing, and make test's closing list leaves it out.
NOT_FOR_THIS_BUILD = "not for this build: "


def main(args=()):
    """Runs the suite's tests as unittest.main does, with `args` after the
    program's name, then names each case it skipped, with the reason, on a
    line of its own that make test's closing list gathers: "skipped case:",
    the case and the reason, apart by tabs; but not a case that does not
    apply to the build."""
    result = unittest.main(argv=sys.argv[:1] + list(args), verbosity=2, exit=False).result
    sys.stderr.flush()
    for case, reason in result.skipped:
        if reason.startswith(NOT_FOR_THIS_BUILD):
            continue
        name = case.id().replace("__main__.", "")
        print("skipped case:\t%s\t%s" % (name.replace("\t", " "), " ".join(reason.split())))
    sys.exit(0 if result.wasSuccessful() else 1)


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


def with_line_ends(data):
    """(line end, input) for each line end that an input of REPLIES is read
    with where lines end in CR LF too: each LF with no CR before it made LF,
    then CR LF. An input with no such LF, once as it is."""
    pieces = data.split(b"\r\n")
    if not any(b"\n" in piece for piece in pieces):
        return [("as written", data)]
    return [(name, b"\r\n".join(piece.replace(b"\n", end) for piece in pieces))
            for name, end in (("LF", b"\n"), ("CR LF", b"\r\n"))]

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
        return NOT_FOR_THIS_BUILD + "strace's faults would hit %s's calls, not murv's" % (
            os.path.basename(command[0]))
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
        return NOT_FOR_THIS_BUILD + "it makes calls of its own beside murv's: %s" % (
            "; ".join(calls[:3]))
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


# The wine suites: paths as a Windows program names them, what a Windows
# program's headers say, and the small Windows programs they build to run
# murv.exe as wine's loader never does. For each machine a header names, by
# platforms/windows.txt: the compiler that builds programs for it
# (mingw-w64's gcc, or clang: see build_probe), and the wine prefix
# (WINEARCH) it runs in, a 32-bit Windows for i386; the clang build's under
# the arm64 wine that tests/wine/arm64_wine.sh unpacks.
def windows_machines():
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platforms",
                         "windows.txt")
    machines = {}
    with open(table) as f:
        for row in (line.split() for line in f if line[0].isalpha()):
            processor, compiler, machine, wine_arch = row[1], row[2], row[5], row[6]
            gcc = "clang" if compiler == "clang" else processor + "-w64-mingw32-gcc"
            machines[int(machine, 16)] = (gcc, wine_arch)
    return machines


WINDOWS_MACHINES = windows_machines()


def windows_path(path):
    """The path on drive Z:, which a wine prefix maps to /."""
    return "Z:" + path.replace("/", "\\")


def pe_header(path):
    """What the headers of the Windows program at `path` say: (its
    machine, its subsystem version as (major, minor), the functions it
    imports by the name of each DLL)."""
    with open(path, "rb") as f:
        data = f.read()
    pe = int.from_bytes(data[0x3c:0x40], "little")
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(path + " is not a Windows program")
    machine, sections, optional_size = struct.unpack_from("<HH12xH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    version = struct.unpack_from("<HH", data, optional + 48)
    # The import directory, the second data directory, and the width of
    # an entry in its tables: PE32+ (64-bit) has wider fields before them.
    width = 8 if magic == 0x20b else 4
    imports_at = struct.unpack_from("<I", data, optional + (112 if width == 8 else 96) + 8)[0]
    table = [struct.unpack_from("<8xIIII", data, optional + optional_size + 40 * i)
             for i in range(sections)]

    def at(address):
        for size, start, raw_size, raw in table:
            if start <= address < start + max(size, raw_size):
                return raw + address - start
        raise ValueError("%s: address %#x in no section" % (path, address))

    def name(offset):
        return data[offset:data.index(b"\0", offset)].decode("ascii")

    imports = {}
    entry = at(imports_at) if imports_at else None
    while entry is not None:
        lookup, dll, thunks = struct.unpack_from("<I8xII", data, entry)
        if dll == 0:
            break
        functions = imports.setdefault(name(at(dll)), [])
        item = at(lookup or thunks)
        while value := int.from_bytes(data[item:item + width], "little"):
            by_ordinal = value >> (8 * width - 1)
            functions.append("#%d" % (value & 0xffff) if by_ordinal else name(at(value) + 2))
            item += width
        entry += 20
    return machine, version, imports


def build_probe(name, directory, exe):
    """tests/wine/NAME.c built with mingw-w64 for the machine of the program
    `exe` as DIRECTORY/NAME.exe; its path."""
    probe = os.path.join(directory, name + ".exe")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", name + ".c")
    machine = pe_header(exe)[0]
    if machine == 0xaa64:
        build_arm64_probe(source, probe, directory)
    else:
        subprocess.run([WINDOWS_MACHINES[machine][0], "-O2", "-Wall", "-Wextra", "-pedantic",
                        "-Werror", "-o", probe, source], check=True)
    return probe


def build_arm64_probe(source, probe, directory):
    """Builds `source` for ARM64 Windows with clang and lld, which Debian has
    neither a C runtime nor import libraries for: its entry is
    probe_start.c, and llvm-dlltool makes import libraries of the functions
    it calls, from kernel32.dll or msvcrt.dll, as mingw-w64's x86-64 import
    libraries name them."""
    flags = ["--target=aarch64-w64-mingw32", "-O2", "-Wall", "-Wextra", "-pedantic", "-Werror",
             "-nostdlibinc", "-isystem", "/usr/x86_64-w64-mingw32/include",
             # msvcrt's printf, not mingw-w64's own, which is in its library.
             "-D__USE_MINGW_ANSI_STDIO=0"]
    objects = []
    for c in (source, os.path.join(os.path.dirname(source), "probe_start.c")):
        objects.append(os.path.join(directory, os.path.basename(c) + ".o"))
        subprocess.run(["clang"] + flags + ["-c", "-o", objects[-1], c], check=True)

    def symbols(*options):
        return {n.removeprefix("__imp_") for o in objects for n in subprocess.run(
            ["llvm-nm", "-j"] + list(options) + [o], capture_output=True, text=True,
            check=True).stdout.split()}
    wanted = symbols("-u") - symbols("--defined-only")
    libraries = []
    for dll in ("kernel32", "msvcrt"):
        found = subprocess.run(["llvm-nm", "--defined-only", "-j",
                                "/usr/x86_64-w64-mingw32/lib/lib%s.a" % dll],
                               capture_output=True, text=True, check=True).stdout.split()
        names = sorted(wanted & {n.removeprefix("__imp_") for n in found if
                                 n.startswith("__imp_")})
        wanted -= set(names)
        definition = probe[:-len(".exe")] + "-" + dll + ".def"
        with open(definition, "w") as f:
            f.write("LIBRARY %s.dll\nEXPORTS\n%s\n" % (dll, "\n".join(names)))
        libraries.append(probe[:-len(".exe")] + "-" + dll + ".a")
        subprocess.run(["llvm-dlltool", "-m", "arm64", "-d", definition, "-l", libraries[-1]],
                       check=True)
    if wanted:
        raise RuntimeError("%s calls what neither kernel32 nor msvcrt has: %s"
                           % (source, " ".join(sorted(wanted))))
    subprocess.run(["clang", "--target=aarch64-w64-mingw32", "-fuse-ld=lld", "-nostdlib",
                    "-Wl,--entry=probe_start", "-o", probe] + objects + libraries, check=True)


def source_files(source):
    """The path from `source` of each regular file of its tree, sorted: in
    a checkout (its own .git), those of git's list; else, as in an unpacked
    archive, which is one commit's list, or in a checkout that git will
    not read (another user's, to root), those of a walk. The walk leaves
    out .git, __pycache__ and the top's build* folders, as git does, and
    every folder that holds CMakeCache.txt (a build folder, whatever its
    name) or dosdevices (a wine prefix). No link, device or FIFO is given,
    which a reader may block on, nor a file reached through a link."""
    source = os.path.realpath(source)
    listed = None
    if os.path.exists(os.path.join(source, ".git")) and shutil.which("git"):
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listed and listed.returncode == 0:
        paths = [os.fsdecode(p) for p in listed.stdout.split(b"\0") if p]
    else:
        paths = []
        for top, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if d not in (".git", "__pycache__")
                       and not (top == source and d.startswith("build"))
                       and not any(os.path.lexists(os.path.join(top, d, mark))
                                   for mark in ("CMakeCache.txt", "dosdevices"))]
            paths += [os.path.relpath(os.path.join(top, f), source) for f in files]

    def regular(path):
        # Through no link (a path with none is its own real path), and of
        # a regular file.
        path = os.path.join(source, path)
        try:
            return os.path.realpath(path) == path and stat.S_ISREG(os.lstat(path).st_mode)
        except OSError:
            return False
    return sorted(p for p in paths if regular(p))
