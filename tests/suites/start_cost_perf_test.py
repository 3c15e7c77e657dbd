"""Counts what the kernel does for murv, under perf: its page faults and
its system calls, against the floor that does the same I/O and nothing
else. Counts, not times, so they hold on a loaded machine.

usage: start_cost_perf_test.py PERF MURV FLOOR
Exits with 77 (skipped) when perf cannot count both events here, or the
address layout cannot be fixed.
"""

import ctypes
import os
import shutil
import subprocess
import sys
import unittest

from harness import ADDR_NO_RANDOMIZE, file_holding, fixed_address_layout, pipe_holding

PERF, MURV, FLOOR = sys.argv[1:4]
EVENTS = {"faults": "page-faults", "calls": "raw_syscalls:sys_enter"}
PAGE = os.sysconf("SC_PAGE_SIZE")
# The stack placements tried, across a page.
PLACEMENTS = 64
# How much deeper than the floor's murv's stack may reach. murv takes a
# fault the floor does not only where its own frames cross into a page
# below the floor's deepest, at the few placements that put a page boundary
# between the two; a buffer or constant on a page of its own would fault at
# every placement.
STACK_BEYOND_FLOOR = 512


def counted(what, program, make_stdin, env):
    """How many of the event EVENTS[what] one run of `program` 5;1 Y N makes,
    with standard input from `make_stdin`, in `env` alone. (One event at a
    time: perf takes a tenth of a second to set up the system calls' one.)"""
    stdin = make_stdin()
    try:
        p = subprocess.run([PERF, "stat", "-x,", "-e", EVENTS[what], program,
                            "5;1", "Y", "N"], stdin=stdin, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, env=env, timeout=60)
    finally:
        os.close(stdin)
    # A line per event: its count, its unit, its name, and more.
    for line in p.stderr.decode(errors="replace").splitlines():
        fields = line.split(",")
        if fields[2:3] == [EVENTS[what]] and fields[0].isdigit():
            return int(fields[0])
    raise AssertionError("perf counted no %s:\n%s" % (EVENTS[what],
                                                     p.stderr.decode(errors="replace")))


def perf_missing():
    """Why perf cannot count EVENTS here, or None."""
    if shutil.which(PERF) is None:
        return "perf not found (Debian: linux-perf)"
    p = subprocess.run([PERF, "stat", "-x,", "-e", ",".join(EVENTS.values()), "true"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = p.stderr.decode(errors="replace").strip().splitlines()
    for event in EVENTS.values():
        if p.returncode != 0 or not any(line.split(",")[0].isdigit() and
                                        line.split(",")[2:3] == [event] for line in lines):
            return "perf cannot count %s here: %s" % (event, lines[-1] if lines else "")
    return None


def layout_fixed():
    """Whether murv and the floor start with the same stack placement, run
    after run: fixed_address_layout took here."""
    fixed_address_layout()
    return ctypes.CDLL(None).personality(0xffffffff) & ADDR_NO_RANDOMIZE != 0


# Standard input: a file and a pipe, each holding `reply`.
INPUTS = {"file": file_holding, "pipe": pipe_holding}


class Faults(unittest.TestCase):
    def test_no_page_the_floor_does_not_touch(self):
        # An environment of one entry whose length moves the initial stack
        # pointer across a page, step by step.
        step = PAGE // PLACEMENTS
        allowed = -(-STACK_BEYOND_FLOOR // step) + 1
        for kind, make in INPUTS.items():
            with self.subTest(stdin=kind):
                beyond = {}
                for k in range(PLACEMENTS):
                    env = {"PAD": "x" * (k * step)}
                    murv, floor = (counted("faults", program, lambda: make(b"n\n"), env)
                                   for program in (MURV, FLOOR))
                    if murv > floor:
                        beyond[k] = murv - floor
                message = "faults beyond the floor's, by placement: %s" % beyond
                self.assertLessEqual(max(beyond.values(), default=0), 1, message)
                self.assertLessEqual(len(beyond), allowed, message)


class Calls(unittest.TestCase):
    # (what standard input holds): the floor makes murv's write, terminal
    # test, reads and exit; murv one call more, for the write signals.
    REPLIES = [b"n\n", b"yes\n", b"", b"y"]

    def test_one_call_beyond_the_floor(self):
        for reply in self.REPLIES:
            for kind, make in INPUTS.items():
                with self.subTest(reply=reply, stdin=kind):
                    calls = [counted("calls", program, lambda: make(reply), {})
                             for program in (MURV, FLOOR)]
                    self.assertEqual(calls[0], calls[1] + 1, "murv, floor: %s" % calls)


if __name__ == "__main__":
    reason = perf_missing() or (not layout_fixed() and "the address layout cannot be fixed here")
    if reason:
        print(reason + ": skipped")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
