"""Counts murv's user-space instructions under callgrind in an environment
of LANG alone and in one with 1,000 more entries: what the environment
adds to a start. A count, not a time, so it holds on a loaded machine.

usage: start_cost_test.py VALGRIND MURV [CALLGRIND_OPTION...]
On a C-library build give --toggle-collect=main: the C library's own
start reads every entry, at a cost murv does not control.
"""

import re
import subprocess
import sys
import tempfile
import unittest

VALGRIND, MURV = sys.argv[1], sys.argv[2]
OPTIONS = sys.argv[3:]

# 1,000 entries of 100 bytes each, none like a locale variable.
EXTRA = {"MURV_PAD_%04d" % k: "x" * 86 for k in range(1000)}
assert all(len(k) + 1 + len(v) == 100 for k, v in EXTRA.items())


# Y and, in Shift_JIS, ア 83 41: a reply ヂ 83 61 matches it only where the
# lead bytes were looked up, and its trail byte not folded.
ANSWERS = [b"Y", b"\x83\x41"]


def run_counted(reply, env):
    """murv's instructions for `reply` on standard input, in `env`, and its
    status."""
    with tempfile.TemporaryFile() as stdin:
        stdin.write(reply + b"\n")
        stdin.seek(0)
        done = subprocess.run(
            [VALGRIND, "--tool=callgrind", "--callgrind-out-file=/dev/null"] + OPTIONS +
            [MURV, "5;1"] + ANSWERS, stdin=stdin, env=env, capture_output=True, timeout=120)
    found = re.search(rb"Collected : (\d+)", done.stderr)
    if found is None:
        raise AssertionError("no count from callgrind:\n" + done.stderr.decode(errors="replace"))
    return int(found.group(1)), done.returncode


class StartCost(unittest.TestCase):
    # (reply, status, the most instructions each extra entry may add). An
    # ASCII reply needs no lead bytes, so no entry is read: not one more.
    # A double-byte one has the environment read once, a few instructions
    # an entry that begins unlike LC_ALL, LC_CTYPE and LANG (a load, a test
    # of its first byte, the next entry), where one that read every byte
    # would add at least 100 an entry here.
    CASES = [
        (b"n", 0, 0),
        (b"y", 1, 0),
        (b"\x83\x61", 0, 10),
    ]

    def test_extra_entries_cost_at_most_a_few_instructions_each(self):
        lang = {"LANG": "ja_JP.SJIS"}
        for reply, status, per_entry in self.CASES:
            with self.subTest(reply=reply):
                alone = run_counted(reply, lang)
                # LANG last, so that every entry is read before it.
                more = run_counted(reply, dict(EXTRA, **lang))
                self.assertEqual((alone[1], more[1]), (status, status))
                self.assertGreater(alone[0], 0)
                self.assertLessEqual(more[0] - alone[0], per_entry * len(EXTRA),
                                     "LANG alone: %d, with %d more entries: %d"
                                     % (alone[0], len(EXTRA), more[0]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
