"""What the suites, docs/picture.py and tests/builds/packages/times.sh
all share: the run of a suite that names its skipped cases, the table of
replies every platform's suite reads, descriptors that hold given bytes,
what a reader finds left in one, the fixed address layout that wine's
programs need to start every time, and the files of the source tree that
the docs suite and the package suite of an archive read. The rest of the
library is by subject: proc (waits on /proc), panes (tmux), strace_faults,
pe (Windows programs) and dosbox."""

import ctypes
import os
import select
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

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
