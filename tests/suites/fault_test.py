"""Runs the built murv against broken and unusual descriptors, terminal
hang-ups and extreme arguments: it must never crash or hang, never write to
standard error, and always give the status its input calls for.

usage: fault_test.py COMMAND...
COMMAND runs murv, for example build/murv or valgrind -q build/murv.
"""

import os
import pty
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import tty
import unittest

from harness import NOT_FOR_THIS_BUILD, file_holding, main, pipe_holding, rest_of
from proc import (DEADLINE, blocked_in, process_state, run_watched, still_for, wait_blocked_in,
                  wait_for, writes_made)
from strace_faults import fault_injection_missing, injected, traced

MURV = sys.argv[1:]
ESC = b"\x1b[5;1f"
# memcheck costs each run a second; the byte sweep then takes the rows
# that differ, since the rest go down the same path.
UNDER_VALGRIND = any("valgrind" in a for a in MURV)
# How long murv is watched while it waits, for a spin or a wake to show.
DELAY = 0.5
NO_FAULTS = fault_injection_missing(MURV)


def stdin_socket(data):
    a, b = socket.socketpair()
    b.sendall(data)
    b.shutdown(socket.SHUT_WR)
    fd = os.dup(a.fileno())
    a.close()
    b.close()
    return fd


# Standard input: how to make it, and the status murv must give for Y N.
INPUTS = {
    "pipe": (lambda: pipe_holding(b"n\n"), 2),
    "file": (lambda: file_holding(b"n\n"), 2),
    "socket": (lambda: stdin_socket(b"n\n"), 2),
    "directory": (lambda: os.open("/", os.O_RDONLY), 0),
    "/dev/null": (lambda: os.open("/dev/null", os.O_RDONLY), 0),
    "/dev/zero": (lambda: os.open("/dev/zero", os.O_RDONLY), 0),
    "write-only": (lambda: os.open("/dev/null", os.O_WRONLY), 0),
    "closed": (lambda: None, 0),
}


def broken_pipe():
    r, w = os.pipe()
    os.close(r)
    return w


# Standard output: how to make it (None: closed).
OUTPUTS = {
    "closed": lambda: None,
    "/dev/full": lambda: os.open("/dev/full", os.O_WRONLY),
    "broken pipe": broken_pipe,
    "read-only": lambda: os.open("/dev/null", os.O_RDONLY),
}


def run(args, stdin, stdout):
    closing = [fd for fd, given in ((0, stdin), (1, stdout)) if given is None]

    def close_missing():
        for fd in closing:
            os.close(fd)

    return run_watched(MURV + args, stdin=stdin, stdout=stdout, preexec_fn=close_missing)


class Descriptors(unittest.TestCase):
    def test_every_input_with_every_output(self):
        for in_name, (make_in, status) in INPUTS.items():
            for out_name, make_out in list(OUTPUTS.items()) + [("pipe", None)]:
                with self.subTest(stdin=in_name, stdout=out_name):
                    fd_in = make_in()
                    fd_out = make_out() if make_out else subprocess.PIPE
                    code, out, err = run(["5;1", "Y", "N"], fd_in, fd_out)
                    self.assertEqual((code, err), (status, b""))
                    if fd_out == subprocess.PIPE:
                        self.assertEqual(out, ESC)
                    for fd in (fd_in, fd_out):
                        if isinstance(fd, int) and fd >= 0:
                            os.close(fd)

    def test_output_failures_on_paths_that_do_not_read(self):
        for out_name, make_out in OUTPUTS.items():
            for args in ([], ["5;1"], ["x" * 100000]):
                with self.subTest(stdout=out_name, args=len(args)):
                    fd_out = make_out()
                    self.assertEqual(run(args, pipe_holding(b"y\n"), fd_out)[::2], (0, b""))
                    if fd_out is not None:
                        os.close(fd_out)


class HangUp(unittest.TestCase):
    # (murv's controlling terminal, SIGHUP ignored, wanted return codes): a
    # hang-up ends murv as it ends any program, or reads as end of input.
    # The pseudo-terminal wakes the read before it sends SIGHUP, so murv
    # may have ended by itself when the signal comes.
    CASES = [(True, False, (-signal.SIGHUP, 0)), (True, True, (0,)), (False, False, (0,))]

    def test_terminal_hangs_up_while_waiting(self):
        for controlling, ignored, want in self.CASES:
            with self.subTest(controlling=controlling, ignored=ignored):
                master, slave = pty.openpty()
                name = os.ttyname(slave)

                def setup():
                    if ignored:
                        signal.signal(signal.SIGHUP, signal.SIG_IGN)
                    if controlling:
                        os.setsid()
                        os.dup2(os.open(name, os.O_RDWR), 0)

                p = subprocess.Popen(MURV + ["5;1", "Y", "N"], stdin=slave,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=setup)
                os.close(slave)
                self.assertEqual(p.stdout.read(len(ESC)), ESC)
                self.assertTrue(wait_blocked_in(p.pid, "wait_woken", "n_tty_read"))
                os.close(master)
                self.assertIn(p.wait(timeout=DEADLINE), want)
                self.assertEqual(p.stderr.read(), b"")
                p.stdout.close()
                p.stderr.close()


def start(args, stdin, stdout=subprocess.DEVNULL):
    return subprocess.Popen(MURV + args, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE)


def finish(test, p):
    """Waits for `p`, with a deadline that kills it, and gives its status;
    it must have written nothing to standard error."""
    timer = threading.Timer(DEADLINE, p.kill)
    timer.start()
    status = p.wait()
    timer.cancel()
    test.assertEqual(p.stderr.read(), b"")
    p.stderr.close()
    return status


def position(length):
    """A position of `length` bytes that shows their order."""
    return bytes(b"0123456789;abcdefghijklmnopqrstuvwxyz"[i % 37] for i in range(length))


class ShortWrites(unittest.TestCase):
    # (bytes already in the pipe, length of the position, times murv is
    # stopped and continued while blocked in its write, how much the reader
    # takes at a time). A stop cuts the write short: with 65535 bytes
    # waiting, the pipe takes 1 more byte of a write of 4096n + 1 bytes,
    # inside the first piece, or 2 of one of 4096n + 2, at its end; from an
    # empty pipe, 65536, inside the position, or all but the last piece of
    # a write of 65537.
    CASES = [(65535, 8190, 1, 4096), (65535, 4095, 1, 7), (0, 130000, 3, 65536),
             (0, 130000, 2, 7), (0, 65534, 1, 65536)]

    def test_sequence_whole_and_in_order(self):
        for waiting, length, stops, piece in self.CASES:
            with self.subTest(waiting=waiting, length=length, stops=stops, piece=piece):
                r, w = os.pipe()
                os.write(w, b"w" * waiting)
                pos = position(length)
                p = start([pos, "Y", "N"], pipe_holding(b"n\n"), w)
                os.close(w)
                out = []
                for _ in range(stops):
                    self.assertTrue(wait_blocked_in(p.pid, "pipe_write"))
                    os.kill(p.pid, signal.SIGSTOP)
                    self.assertTrue(wait_for(lambda: process_state(p.pid) == "T"))
                    os.kill(p.pid, signal.SIGCONT)
                    # Take a little, so that the write goes on from where
                    # it was cut short.
                    out.append(os.read(r, 5000))
                while chunk := os.read(r, piece):
                    out.append(chunk)
                os.close(r)
                self.assertEqual(b"".join(out), b"w" * waiting + b"\x1b[" + pos + b"f")
                self.assertEqual(finish(self, p), 2)

    # (arguments, where the first write is cut, from the end where
    # negative): strace has that write report so many bytes taken without
    # writing any, so the output must be exactly the rest, sent in one
    # more write. The usage text's last line end alone, or with the end of
    # its line; the sequence's "f" alone.
    CUTS = [(["5;1", "Y", "N"], 1), (["5;1", "Y", "N"], 2), (["5;1", "Y", "N"], 3),
            (["5;1", "Y", "N"], -1), ([], 7), ([], -2), ([], -1)]

    @unittest.skipIf(NO_FAULTS, NO_FAULTS)
    def test_rest_follows_a_write_cut_anywhere(self):
        for args, cut in self.CUTS:
            with self.subTest(args=args, cut=cut), tempfile.NamedTemporaryFile() as trace:
                status, whole, _ = run(args, pipe_holding(b"n\n"), subprocess.PIPE)
                taken = cut % len(whole)
                fault = ("writev", "retval=%d" % taken, 1)
                p = subprocess.run(traced(MURV + args, [fault], trace.name),
                                   stdin=pipe_holding(b"n\n"), capture_output=True,
                                   timeout=DEADLINE)
                self.assertEqual(len(injected(trace.name)), 1)
                self.assertEqual((p.returncode, p.stdout, p.stderr), (status, whole[taken:], b""))
                writes = [c for c in trace.read().decode().splitlines() if c.startswith("writev(")]
                self.assertEqual(len(writes), 2, "writes after the cut: %s" % writes[1:])


def non_blocking_pipe():
    r, w = os.pipe()
    os.set_blocking(w, False)
    return r, w


def non_blocking_socket():
    """A socket whose other end has sent bytes, which murv never reads: its
    end is ready for input while it has no room for output. Room for 4 KiB."""
    reader, murvs = socket.socketpair()
    murvs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
    murvs.setblocking(False)
    reader.sendall(b"unread\n")
    ends = os.dup(reader.fileno()), os.dup(murvs.fileno())
    reader.close()
    murvs.close()
    return ends


class NonBlockingOutput(unittest.TestCase):
    # Standard output shares its open file with a program that made it
    # non-blocking: a full pipe must be waited for, not given up on; and
    # what waits is room for output, not input, which a socket may have.
    # (the reader's end and murv's)
    OUTPUTS = {"pipe": non_blocking_pipe, "socket with input": non_blocking_socket}
    POSITION = position(100000)
    # Far more writes than a full output and a slow reader call for.
    SPIN = 1000

    def run_to(self, output, reader_waits, takes):
        """murv with a 100,000-byte position writes into a non-blocking
        output; the reader waits DELAY seconds once murv waits (if
        `reader_waits`), in which murv must stay asleep, then takes `takes`
        bytes (None: all) and closes. Gives what it took and murv's status."""
        r, w = self.OUTPUTS[output]()
        p = start([self.POSITION, "Y", "N"], pipe_holding(b"n\n"), w)
        os.close(w)
        if reader_waits:
            writes = lambda: writes_made(p.pid) or 0
            self.assertTrue(wait_for(lambda: blocked_in(p.pid, "poll") or writes() > self.SPIN))
            self.assertLess(writes(), self.SPIN, "murv wrote again and again to a full output")
            self.assertTrue(still_for(p.pid, DELAY), "murv ran while the output was full")
        out = []
        while takes is None or sum(map(len, out)) < takes:
            try:
                chunk = os.read(r, 4096)
            except ConnectionResetError:  # a socket closed with its input unread
                chunk = b""
            if not chunk:
                break
            out.append(chunk)
        os.close(r)
        return b"".join(out), finish(self, p)

    def test_slow_reader_gets_every_byte(self):
        for output in self.OUTPUTS:
            with self.subTest(output=output):
                out, status = self.run_to(output, True, None)
                self.assertEqual(out, b"\x1b[" + self.POSITION + b"f")
                self.assertEqual(status, 2)

    def test_reader_that_closes_early(self):
        for output in self.OUTPUTS:
            for waits in (False, True):
                with self.subTest(output=output, reader_waits=waits):
                    out, status = self.run_to(output, waits, 1000)
                    self.assertTrue((b"\x1b[" + self.POSITION).startswith(out))
                    self.assertEqual(status, 2)


@unittest.skipIf(UNDER_VALGRIND,
                 NOT_FOR_THIS_BUILD + "valgrind writes files of its own at start, past the limit")
class FileSizeLimit(unittest.TestCase):
    # (file size limit in bytes, arguments, status): a write past the limit
    # fails like any other, and the status is the answer's.
    CASES = [(0, ["1;1", "Y", "N"], 2), (3, ["1;1", "Y", "N"], 2), (0, [], 0),
             (100, ["9" * 200, "Y", "N"], 2)]

    def test_status_unchanged_past_the_limit(self):
        for limit, args, status in self.CASES:
            with self.subTest(limit=limit, args=len(args)):
                with tempfile.TemporaryFile() as out:
                    got = run_watched(
                        MURV + args, stdin=pipe_holding(b"n\n"), stdout=out,
                        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE,
                                                              (limit, limit)))
                    self.assertEqual(got[::2], (status, b""))
                    out.seek(0)
                    want = b"\x1b[" + args[0].encode() + b"f" if args else b"Usage: "
                    self.assertEqual(out.read(), want[:limit])


class SignalLeftByAFailedWrite(unittest.TestCase):
    # The write fails and leaves its signal pending: the wait for a typed
    # answer that follows must neither end by it nor be cut short. (output,
    # file size limit or None, the reason to skip or None)
    CASES = [
        ("broken pipe", broken_pipe, None, None),
        ("past the file size limit", lambda: file_holding(b""), 0,
         UNDER_VALGRIND
         and NOT_FOR_THIS_BUILD + "valgrind writes files of its own at start, past the limit"),
    ]

    def test_typed_answer_after_the_failed_write(self):
        for name, make_out, limit, skip in self.CASES:
            with self.subTest(stdout=name):
                if skip:
                    self.skipTest(skip)
                master, slave = pty.openpty()
                out = make_out()
                setup = limit is not None and (
                    lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)))
                p = subprocess.Popen(MURV + ["5;1", "Y", "N"], stdin=slave, stdout=out,
                                     stderr=subprocess.PIPE, preexec_fn=setup or None)
                os.close(slave)
                os.close(out)
                self.assertTrue(wait_for(lambda: process_state(p.pid) == "Z" or
                                         blocked_in(p.pid, "wait_woken", "n_tty_read")))
                os.write(master, b"n\n")
                self.assertEqual(finish(self, p), 2)
                os.close(master)


class NonBlockingInput(unittest.TestCase):
    def run_waiting(self, answer, keep_open):
        """Runs murv on an empty non-blocking pipe, writes `answer` (None:
        closes the pipe unwritten) once murv waits and DELAY seconds more,
        and closes the pipe then or, with `keep_open`, only once murv has
        ended; gives the status, and whether murv slept through the DELAY
        seconds."""
        r, w = os.pipe()
        os.set_blocking(r, False)
        p = start(["5;1", "Y", "N"], r)
        os.close(r)
        still = []

        def answer_later():
            still.append(wait_blocked_in(p.pid, "poll") and still_for(p.pid, DELAY))
            if answer is not None:
                os.write(w, answer)
            if keep_open:
                wait_for(lambda: process_state(p.pid) in (None, "Z"))
            os.close(w)

        writer = threading.Thread(target=answer_later)
        writer.start()
        status = finish(self, p)
        writer.join()
        return status, still[0]

    def test_waits_for_the_answer_without_spinning(self):
        # (what arrives once murv waits, whether the pipe stays open until
        # murv has ended, status)
        for answer, keep_open, status in ((b"n\n", False, 2), (b"n\n", True, 2),
                                          (b"y", False, 0), (None, False, 0)):
            with self.subTest(answer=answer, keep_open=keep_open):
                got, still = self.run_waiting(answer, keep_open)
                self.assertEqual(got, status)
                self.assertTrue(still, "murv ran while nothing came")


class KeysTerminalWithNoMinimum(unittest.TestCase):
    # A terminal not in canonical mode, with no minimum count (VMIN 0): a
    # read gives nothing until a key comes, which is not the end.
    # (VTIME, what happens once murv waits, status)
    CASES = [(0, b"y\r", 1), (5, b"n\r", 2), (0, b"abcdefghijkl\r", 0), (0, None, 0)]

    def run_waiting(self, vtime, typed):
        """murv at the terminal, asleep for DELAY seconds once it waits,
        then given `typed` (None: the terminal goes away); its status."""
        master, slave = pty.openpty()
        tty.setraw(slave)
        attrs = termios.tcgetattr(slave)
        attrs[6][termios.VMIN], attrs[6][termios.VTIME] = 0, vtime
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        p = start(["5;1", "Y", "N"], slave)
        os.close(slave)
        self.assertTrue(wait_blocked_in(p.pid, "poll"))
        self.assertTrue(still_for(p.pid, DELAY), "murv ran while no key came")
        self.assertIsNone(p.poll(), "murv took silence for the end")
        if typed is None:
            os.close(master)  # the terminal goes away
        else:
            os.write(master, typed)
        status = finish(self, p)
        if typed is not None:
            os.close(master)
        return status

    def test_waits_for_a_key_without_spinning(self):
        for vtime, typed, status in self.CASES:
            with self.subTest(vtime=vtime, typed=typed):
                self.assertEqual(self.run_waiting(vtime, typed), status)


class TerminalReadError(unittest.TestCase):
    def test_background_read_with_sigttin_ignored(self):
        # A job-control shell runs murv in the background of its terminal;
        # with SIGTTIN ignored its read fails with EIO, the end of input.
        master, slave = pty.openpty()
        name = os.ttyname(slave)
        script = ('trap "" TTIN; "$@" & pid=$!; wait $pid; echo "status $?"')
        try:
            _, out, err = run_watched(
                ["sh", "-m", "-c", script, "sh"] + MURV + ["5;1", "Y", ""], stdin=slave,
                preexec_fn=lambda: (os.setsid(), os.close(os.open(name, os.O_RDWR))))
        finally:
            os.close(slave)
            os.close(master)
        self.assertEqual(out, ESC + b"status 0\n")
        self.assertEqual(err, b"")


@unittest.skipIf(NO_FAULTS, NO_FAULTS)
class InjectedFaults(unittest.TestCase):
    # (faults, each a (call, what it does instead, at which call of its
    # kind), then the output, status and what the next reader finds), for
    # Y N with "n\nnext\n" to read.
    CASES = [
        # Interrupted by a signal (EINTR), or finding its descriptor not
        # ready (EAGAIN), once: as if nothing had happened.
        ([("read", "error=EINTR", 1)], ESC, 2, b"next\n"),
        ([("read", "error=EINTR", 2)], ESC, 2, b"next\n"),
        ([("read", "error=EAGAIN", 1)], ESC, 2, b"next\n"),
        ([("read", "error=EAGAIN", 2), ("poll", "error=EINTR", 1)], ESC, 2, b"next\n"),
        ([("writev", "error=EINTR", 1)], ESC, 2, b"next\n"),
        ([("writev", "error=EAGAIN", 1)], ESC, 2, b"next\n"),
        ([("writev", "error=EAGAIN", 1), ("poll", "error=EINTR", 1)], ESC, 2, b"next\n"),
        # A wait that fails, and a write that takes nothing, end the read
        # or the write rather than try again for ever.
        ([("read", "error=EAGAIN", 1), ("poll", "error=ENOMEM", 1)], ESC, 0, b"n\nnext\n"),
        ([("writev", "error=EAGAIN", 1), ("poll", "error=ENOMEM", 1)], b"", 2, b"next\n"),
        ([("writev", "retval=0", 1)], b"", 2, b"next\n"),
    ]

    def test_each_fault_once(self):
        for faults, output, status, rest in self.CASES:
            for kind, make in (("pipe", pipe_holding), ("file", file_holding)):
                with self.subTest(faults=faults, stdin=kind), \
                        tempfile.NamedTemporaryFile() as trace:
                    fd = make(b"n\nnext\n")
                    p = subprocess.run(traced(MURV + ["5;1", "Y", "N"], faults, trace.name),
                                       stdin=fd, capture_output=True, timeout=DEADLINE)
                    self.assertEqual(len(injected(trace.name)), len(faults))
                    self.assertEqual((p.returncode, p.stdout, p.stderr), (status, output, b""))
                    self.assertEqual(rest_of(fd), rest)
                    os.close(fd)


class Arguments(unittest.TestCase):
    def test_argument_list_near_the_limit(self):
        # Fill nine tenths of what the system takes, less the environment.
        room = os.sysconf("SC_ARG_MAX") * 9 // 10 - sum(
            len(k) + len(v) + 2 + 8 for k, v in os.environ.items())
        filler = ["f" * 4095] * (room // (4096 + 8))
        cases = [(["5;1", "Y"] + filler, b"y\n", 1, ESC),
                 (["5;1"] + filler + ["Y"], b"y\n", 0, ESC),
                 (["p" * 131071, "Y"], b"y\n", 1, b"\x1b[" + b"p" * 131071 + b"f")]
        for args, data, status, out in cases:
            with self.subTest(args=len(args), size=sum(map(len, args))):
                self.assertEqual(run(args, pipe_holding(data), subprocess.PIPE),
                                 (status, out, b""))

    def test_every_byte_value(self):
        # Option k is the single byte k. A reply byte names the first
        # option equal to it with ASCII letters folded; NUL, line ends and
        # 0x1A leave no reply that names an option.
        options = [bytes([k]) for k in range(1, 256)]
        upper = lambda b: b - 32 if 0x61 <= b <= 0x7a else b
        sweep = range(256)
        if UNDER_VALGRIND:
            sweep = [0x00, 0x01, 0x0a, 0x0d, 0x1a, 0x40, 0x41, 0x5a, 0x5b, 0x60, 0x61, 0x7a,
                     0x7b, 0x7f, 0x80, 0xe9, 0xff]
        for b in sweep:
            with self.subTest(byte=b):
                if b in (0x00, 0x0a, 0x0d, 0x1a):
                    want = 0
                else:
                    want = next(k for k in range(1, 256) if upper(k) == upper(b))
                got = run([b"5;1"] + options, pipe_holding(bytes([b]) + b"\n"), subprocess.PIPE)
                self.assertEqual(got, (want, ESC, b""))


if __name__ == "__main__":
    main()
