"""Runs the built murv against broken and unusual descriptors, terminal
hang-ups and extreme arguments: it must never crash or hang, never write to
standard error, and always give the status its input calls for.

usage: fault_test.py COMMAND...
COMMAND runs murv, for example build/murv or valgrind -q build/murv.
"""

import os
import pty
import signal
import socket
import subprocess
import sys
import time
import threading
import unittest

from descriptors import file_holding, pipe_holding

MURV = sys.argv[1:]
ESC = b"\x1b[5;1f"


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

    p = subprocess.run(MURV + args, stdin=stdin, stdout=stdout,
                       stderr=subprocess.PIPE, preexec_fn=close_missing, timeout=30)
    return p.returncode, p.stdout, p.stderr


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
    # (murv's controlling terminal, SIGHUP ignored, wanted return code): a
    # hang-up ends murv as it ends any program, or reads as end of input.
    CASES = [(True, False, -signal.SIGHUP), (True, True, 0), (False, False, 0)]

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
                time.sleep(0.2)  # into its read
                self.assertIsNone(p.poll())
                os.close(master)
                self.assertEqual(p.wait(timeout=10), want)
                self.assertEqual(p.stderr.read(), b"")
                p.stdout.close()
                p.stderr.close()


def process_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


def wait_for(predicate, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def wait_cpu_seconds(p):
    """Waits for `p` and gives its status and the CPU time it used."""
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, usage.ru_utime + usage.ru_stime


class ShortWrites(unittest.TestCase):
    # A position longer than a pipe holds, in bytes that show their order.
    POSITION = bytes(b"0123456789;abcdefghijklmnopqrstuvwxyz"[i % 37] for i in range(130000))

    def test_sequence_whole_and_in_order(self):
        # (times murv is stopped and continued while blocked in its write,
        # which cuts the write short; how much the reader takes at a time)
        for stops, piece in ((3, 65536), (2, 7)):
            with self.subTest(stops=stops, piece=piece):
                p = subprocess.Popen(MURV + [self.POSITION, "Y", "N"], stdin=pipe_holding(b"n\n"),
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                time.sleep(0.2)  # into its write, with the pipe full
                out = []
                for _ in range(stops):
                    os.kill(p.pid, signal.SIGSTOP)
                    self.assertTrue(wait_for(lambda: process_state(p.pid) == "T"))
                    os.kill(p.pid, signal.SIGCONT)
                    # Take a little, so that the write goes on from where
                    # it was cut short.
                    out.append(os.read(p.stdout.fileno(), 5000))
                    time.sleep(0.05)
                while chunk := os.read(p.stdout.fileno(), piece):
                    out.append(chunk)
                self.assertEqual(b"".join(out), b"\x1b[" + self.POSITION + b"f")
                self.assertEqual(p.wait(timeout=30), 2)
                self.assertEqual(p.stderr.read(), b"")
                p.stdout.close()
                p.stderr.close()


class NonBlockingInput(unittest.TestCase):
    DELAY = 1.0

    def run_waiting(self, answer, delay):
        """Runs murv on an empty non-blocking pipe, writes `answer` (None:
        closes the pipe unwritten) after `delay` seconds; gives the status
        and the CPU time murv used."""
        r, w = os.pipe()
        os.set_blocking(r, False)
        p = subprocess.Popen(MURV + ["5;1", "Y", "N"], stdin=r, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        os.close(r)

        def answer_later():
            time.sleep(delay)
            if answer is not None:
                os.write(w, answer)
            os.close(w)

        writer = threading.Thread(target=answer_later)
        writer.start()
        timer = threading.Timer(30, p.kill)
        timer.start()
        status, cpu = wait_cpu_seconds(p)
        timer.cancel()
        writer.join()
        self.assertEqual(p.stderr.read(), b"")
        p.stderr.close()
        return status, cpu

    def test_waits_for_the_answer_without_spinning(self):
        # (what arrives after the delay, status)
        for answer, status in ((b"n\n", 2), (b"y", 0), (None, 0)):
            with self.subTest(answer=answer):
                _, cpu_at_once = self.run_waiting(answer, 0)
                got, cpu_waiting = self.run_waiting(answer, self.DELAY)
                self.assertEqual(got, status)
                # Spinning would cost about the whole delay in CPU time.
                self.assertLess(cpu_waiting - cpu_at_once, self.DELAY / 3)


class TerminalReadError(unittest.TestCase):
    def test_background_read_with_sigttin_ignored(self):
        # A job-control shell runs murv in the background of its terminal;
        # with SIGTTIN ignored its read fails with EIO, the end of input.
        master, slave = pty.openpty()
        name = os.ttyname(slave)
        script = ('trap "" TTIN; "$@" & pid=$!; wait $pid; echo "status $?"')
        p = subprocess.Popen(["sh", "-m", "-c", script, "sh"] + MURV + ["5;1", "Y", ""],
                             stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             preexec_fn=lambda: (os.setsid(), os.close(os.open(name, os.O_RDWR))))
        os.close(slave)
        try:
            out, err = p.communicate(timeout=20)
        finally:
            os.close(master)
        self.assertEqual(out, ESC + b"status 0\n")
        self.assertEqual(err, b"")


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
        for b in range(256):
            with self.subTest(byte=b):
                if b in (0x00, 0x0a, 0x0d, 0x1a):
                    want = 0
                else:
                    want = next(k for k in range(1, 256) if upper(k) == upper(b))
                got = run([b"5;1"] + options, pipe_holding(bytes([b]) + b"\n"), subprocess.PIPE)
                self.assertEqual(got, (want, ESC, b""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
