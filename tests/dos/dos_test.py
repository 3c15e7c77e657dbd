"""Builds murv.com and its test helpers, then runs them in DOSBox, a real
DOS, through generated batch files: the bytes written, every status as the
batch file sees it through `if errorlevel`, the cursor (moved through the
BIOS on screens of three sizes, or by the sequence), typed keys, what two
calls on one open file leave, command tails laid out byte by byte as a
calling program may pass them, replies and tails in a double-byte code page
with the lead bytes a DOS reports, and examples/menu.bat; then the zip
package.

usage: dos_test.py SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
Exits with 77 (skipped) when dosbox or the 16-bit build is missing.
"""

import os
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from dosbox import DOSBOX_CONF
from harness import REPLIES as SHARED_REPLIES, main, with_line_ends

SOURCE, BUILD = sys.argv[1], sys.argv[2]
CMAKE_FLAGS = sys.argv[3:]
USAGE = (b"Usage: \r\n"
         b"murv row;col str1 str2 str3 ... \r\n"
         b"where  row;col - the cursor position.\r\n"
         b"Entering of strn gives errorlevel n, in any other case - errorlevel 0.\r\n")

# COM1 as a null modem that dials the test, with no handshake bytes of its
# own. DOSBox's UART holds one received byte; the rest wait in the socket
# for up to rxdelay ms (10 s, the most it takes) before it drops them.
NULL_MODEM = """[serial]
serial1=nullmodem server:127.0.0.1 port:%d transparent:1 rxdelay:10000
"""


def skip(why):
    print("DOS tests skipped: " + why)
    sys.exit(77)


def build():
    if shutil.which("dosbox") is None:
        skip("dosbox not found (Debian: dosbox)")
    probe = subprocess.run(["g++", "-m16", "-fsyntax-only", "-x", "c++", "-"],
                           input=b"#include <cstring>\n", capture_output=True)
    if probe.returncode != 0:
        skip("g++ -m16 finds no 32-bit C headers (Debian: libc6-dev-i386)")
    subprocess.run(["cmake", "-S", SOURCE, "-B", BUILD,
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(SOURCE, "cmake/toolchains/dos-i386.cmake")]
                   + CMAKE_FLAGS, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "murv.elf", "dos_helpers"],
                   check=True, stdout=subprocess.DEVNULL)


def statuses(name, most):
    """Batch lines that record the status as `if errorlevel` sees it: one
    line per level it passes. Appending never truncates the file, as an
    output redirection on a false `if` would."""
    return ["if errorlevel %d echo L%d>>%s" % (k, k, name) for k in range(most + 2)]


def seen_status(text):
    levels = [int(m) for m in re.findall(r"L(\d+)", text)]
    # Every level up to the status passes, and none above it.
    return max(levels) if levels == list(range(len(levels))) else ("levels", levels)


class Dos:
    """One DOSBox run over a batch file built up line by line."""

    def __init__(self):
        self.dir = tempfile.mkdtemp()
        for com in ("murv", "cursor", "screen", "stuff", "tail", "twice", "dbcs"):
            shutil.copy(os.path.join(BUILD, com + ".com"), self.dir)
        shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"), self.dir)
        self.lines = ["@echo off"]
        # Bytes that COM1 receives, from a null modem DOSBox dials out on;
        # None for no serial port. peer is the end it dialled, if it did.
        self.com1 = None
        self.server = self.peer = None

    def file(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def read(self, name):
        path = os.path.join(self.dir, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def run(self):
        self.file("RUN.BAT", "\r\n".join(self.lines + [""]).encode())
        conf = DOSBOX_CONF
        if self.com1 is not None:
            self.server = socket.create_server(("127.0.0.1", 0))
            conf += NULL_MODEM % self.server.getsockname()[1]
        self.file("dosbox.conf", conf.encode())
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        with subprocess.Popen(["dosbox", "-conf", os.path.join(self.dir, "dosbox.conf"),
                               "-noconsole", "-c", "mount c " + self.dir, "-c", "c:",
                               "-c", "call RUN.BAT", "-c", "exit"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as dosbox:
            try:
                if self.server is not None:
                    self.answer_com1(dosbox)
                status = dosbox.wait(timeout=60)
            finally:
                dosbox.kill()
        if status != 0:
            raise subprocess.CalledProcessError(status, "dosbox")

    def answer_com1(self, dosbox):
        """Sends COM1 its bytes once DOSBox dials in, which it does as it sets
        up the port, before the batch file runs; one without null modems
        never does, and runs the batch file without them."""
        deadline = time.monotonic() + 60
        while dosbox.poll() is None and time.monotonic() < deadline:
            if select.select([self.server], [], [], 0.1)[0]:
                self.peer = self.server.accept()[0]
                self.peer.sendall(self.com1)
                return

    def close(self):
        for end in (self.peer, self.server):
            if end is not None:
                end.close()
        shutil.rmtree(self.dir)


# Replies as DOS reads them, beside those every platform's suite runs:
# (input, command line after the position, status)
DOS_REPLIES = [
    (b"Yes\r\n", "yes YES", 1),
    (b"a\r", "A", 1),
    # An answer of ten bytes never matches, first or not.
    (b"abcdefghij\r\n", "ABCDEFGHIJ ABCDEFGHI", 2),
    (b"a\0b\r\n", "A B", 0),
    # Quotes stay paired, or DOSBox's shell takes the redirections as text.
    (b'a"b"\r\n', 'a\\"b\\"', 1),
    (b"\\a b\r\n", '\\\\"a b"', 1),
    # Inside a quoted run two quotes give one, and the run goes on.
    (b'say "hi"\r\n', '"say ""hi"""', 1),
    (b'a" b\r\n', '"a"" b"', 1),
    (b'a"b\r\n', 'x "a""b"', 2),
    (b'"\r\n', '""""', 1),
    (b"ab\r\n", 'a""b', 1),
]

# (file, command line, statuses of the two calls, what is left)
SHARED = [
    (b"abcdefghijkl\r\nyes\r\nrest\r\n", "1;1 ABCDEFGHI KL", (1, 2), b"yes\r\nrest\r\n"),
    (b"abcdefghi\rX\r\nZ", "1;1 ABCDEFGHI X", (1, 2), b"Z"),
    (b"ye\x1as\r\n", "1;1 Y YE", (1, 0), b"\x1as\r\n"),
    (b"a\r\x1ab\r\n", "1;1 A B", (1, 0), b"\x1ab\r\n"),
    (b"a\r\0b\r\nc\r\n", "1;1 A C", (1, 2), b""),
    (b"y\nn\r\nq", "1;1 Y N", (1, 2), b"q"),
]

# Thirty answers a01 to a30 after the position 9;9: 124 bytes of a tail.
FILLER = b" 9;9" + b"".join(b" a%02d" % k for k in range(1, 31))

# Command tails as a calling program may lay them out, run by tail.com:
# (length byte, or None for the text's length up to its CR, text, input,
# status, output). What follows the text, up to the 128 bytes DOS copies,
# is X, so that a byte taken past the count or the CR shows in an argument.
TAILS = [
    # No blank before the position.
    (None, b"1;1 Y N\r", b"n\r\n", 2, b"\x1b[1;1f"),
    # The whole 126 bytes, the last answer at their end.
    (None, FILLER + b" Z\r", b"z\r\n", 31, b"\x1b[9;9f"),
    # The count ends the text before its CR, or where no CR follows.
    (8, b" 1;1 Y NO\r", b"n\r\n", 2, b"\x1b[1;1f"),
    (8, b" 1;1 Y NO", b"n\r\n", 2, b"\x1b[1;1f"),
    # A count of 0: no arguments, whatever text follows it.
    (0, b"1;1 Y\r", b"y\r\n", 0, USAGE),
    # A count above 127: the CR ends the text, or the 127 bytes that the
    # program segment prefix holds do.
    (200, b" 1;1 Y N\rO", b"n\r\n", 2, b"\x1b[1;1f"),
    (255, FILLER + b" ZZ", b"zz\r\n", 31, b"\x1b[9;9f"),
    # The most arguments those 127 bytes hold, the last still matched.
    (127, b"1" + b" a" * 62 + b" Z", b"z\r\n", 63, b"\x1b[1f"),
    # ^Z and LF, which end a text file or a line, are bytes like any other.
    (None, b" 1\x1a2 A\x1aB A\r", b"a\r\n", 2, b"\x1b[1\x1a2f"),
    (None, b" 1\n2 Y\nN Y\r", b"y\r\n", 2, b"\x1b[1\n2f"),
]


# What int 21h AX=6300h answers, as dbcs.com's handler gives it: (AL, the
# table's bytes, or None for DS:SI left as they were, as MS-DOS 3.3 does).
# None: DOSBox's own answer, an empty table, with tail.com running murv.
SHIFT_JIS = (0, b"\x81\x9f\xe0\xfc\0\0")
# Ranges of control bytes, none in the tails and replies below, before
# Shift_JIS's first range: murv.com keeps eight ranges.
FILLER_RANGES = b"".join(bytes([k, k]) for k in range(1, 9))

# Replies and answers in Shift_JIS, whose trail bytes may be ASCII letters
# or a backslash: ア 83 41, ヂ 83 61, ハイ 83 6E 83 43, クイ 83 4E 83 43,
# ソ 83 5C. (answer, tail text up to its CR, input, status)
DBCS = [
    (SHIFT_JIS, b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 2),
    (SHIFT_JIS, b" 1;1 \x83\x6e\x83\x43 \x83\x4e\x83\x43\r", b"\x83\x4e\x83\x43\r\n", 2),
    # ASCII letters still fold, beside a double-byte character too.
    (SHIFT_JIS, b" 1;1 \x83\x41 Y N\r", b"n\r\n", 3),
    (SHIFT_JIS, b" 1;1 A\x83\x61 A\x83\x41\r", b"a\x83\x41\r\n", 2),
    # The trail byte of ソ is no backslash before the closing quote.
    (SHIFT_JIS, b' 1;1 "\x83\x5c" N\r', b"n\r\n", 2),
    (SHIFT_JIS, b' 1;1 "\x83\x5c" N\r', b"\x83\x5c\r\n", 1),
    # No lead bytes: the bytes fold and split as single bytes.
    (None, b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 1),
    (None, b' 1;1 "\x83\x5c" N\r', b"n\r\n", 0),
    # A DOS that does not know the call: AL=FFh, or DOS 2.25's AX=1,
    # whatever DS:SI hold, or AL=0 with DS:SI as they were.
    ((0xff, SHIFT_JIS[1]), b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 1),
    ((1, SHIFT_JIS[1]), b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 1),
    ((0, None), b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 1),
    # 81-9F as the eighth range, then as the ninth, which is left out.
    ((0, FILLER_RANGES[2:] + SHIFT_JIS[1]), b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 2),
    ((0, FILLER_RANGES + SHIFT_JIS[1]), b" 1;1 \x83\x61 \x83\x41\r", b"\x83\x41\r\n", 1),
]


def command_tail(count, text):
    """The 128 bytes that tail.com hands DOS for one row of TAILS."""
    if count is None:
        count = len(text.split(b"\r")[0])
    return (bytes([count]) + text).ljust(128, b"X")


# Standard output a file open for reading and writing at an offset before
# its end, as a parent may leave it: (position, offset, the file after the
# reply y). The file held 0123456789; the pieces overwrite it in place.
OUTPUT_AT = [
    ('""', 3, b"012\x1b[f6789"),
    ("5;5", 0, b"\x1b[5;5f6789"),
]


def dos_command_line(options):
    """The options as a batch file writes them, quoted where they must be."""
    return " ".join('"%s"' % o if o == "" or " " in o else o for o in options)


# (line end, input, command line after the position, status): the replies
# every platform's suite runs, once for each line end, then DOS's own. Two
# rows that differ in their LFs alone read alike with CR LF: once.
REPLIES = []
for data, options, status, _, _ in SHARED_REPLIES:
    for end, ended in with_line_ends(data):
        if all(row[1:3] != (ended, dos_command_line(options)) for row in REPLIES):
            REPLIES.append((end, ended, dos_command_line(options), status))
REPLIES += [("as written", data, args, status) for data, args, status in DOS_REPLIES]

SEQUENCE = re.compile(rb"\x1b\[[^f]*f")

# (position, where the cursor stands after it on DOSBox's 80x25 screen).
# DOSBox's own ANSI support clamps too, but counts each part modulo 256:
# the rows from 256 on show that murv moved the cursor itself.
CURSOR = [
    ("12;30", "12;30"),
    ("1;1", "1;1"),
    ("25;80", "25;80"),
    ("99;200", "25;80"),
    ("26;81", "25;80"),
    ("0;0", "1;1"),
    (";5", "1;5"),
    ("7", "7;1"),
    ("7;", "7;1"),
    ('""', "1;1"),
    ("0000000000000000000012;00000000000000000030", "12;30"),
    ("99999999999999999999;3", "25;3"),
    ("256;256", "25;80"),
    ("257;300", "25;80"),
    ("65536;65537", "25;80"),
]

# (screen set up by screen.com, position, cursor after it on the page
# shown): the size and the page come from the BIOS data area, and 25 rows
# where it holds no row count.
SCREENS = [
    ("50", "99;200", "50;80"),
    ("50", "300;5", "50;5"),
    ("50", "45;10", "45;10"),
    ("40", "99;200", "25;40"),
    ("40", "12;41", "12;40"),
    ("norows", "99;200", "25;80"),
    ("norows", "7;7", "7;7"),
    ("page1", "12;30", "12;30"),
]

# Positions that are not plain, on the screen: written as the sequence for
# the console's driver to interpret. (position, cursor after it)
NOT_PLAIN = [
    ("2J\x1b[12;30", "12;30"),  # clear the screen, then place
    ("3;4H\x1b[9;9", "9;9"),
]

# Positions written to a file as they are, never clamped.
REDIRECTED = ["99;200", "0;0", ";5", "2J\x1b[12;30", "1;1;1"]


class InDosBox(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        dos = cls.dos = Dos()
        add = dos.lines.append
        # A character device that is not the console, read byte by byte as
        # a file is: each call takes its own line. First, well within the
        # time that COM1 holds what it received.
        dos.com1 = b"y\r\nn\r\n"
        for i in range(2):
            add("murv 1;1 Y N < COM1 > SER%d.TXT" % i)
            dos.lines += statuses("SER%d.ST" % i, 2)

        add("murv > USAGE.TXT")
        dos.lines += statuses("USAGE.ST", 0)
        dos.file("Y.TXT", b"y\r\n")
        add("murv 10;20 < Y.TXT > ALONE.TXT")
        dos.lines += statuses("ALONE.ST", 0)
        for i, (_, data, args, status) in enumerate(REPLIES):
            dos.file("I%d.TXT" % i, data)
            add("murv 5;1 %s < I%d.TXT > O%d.TXT" % (args, i, i))
            dos.lines += statuses("S%d.TXT" % i, len(args.split()))
        for i, (data, args, _, _) in enumerate(SHARED):
            dos.file("F%d.TXT" % i, data)
            add("twice F%d.TXT %s > T%d.TXT" % (i, args, i))

        for i, (count, text, data, status, _) in enumerate(TAILS):
            dos.file("TL%d.BIN" % i, command_tail(count, text))
            dos.file("TI%d.TXT" % i, data)
            add("tail TL%d.BIN < TI%d.TXT > TO%d.TXT" % (i, i, i))
            dos.lines += statuses("TS%d.TXT" % i, status)
        for i, (answer, text, data, status) in enumerate(DBCS):
            dos.file("DL%d.BIN" % i, command_tail(None, text))
            dos.file("DI%d.TXT" % i, data)
            if answer is None:
                run = "tail"
            else:
                al, table = answer
                run = "dbcs %d %s" % (al, "-" if table is None else "DT%d.BIN" % i)
                if table is not None:
                    dos.file("DT%d.BIN" % i, table)
            add("%s DL%d.BIN < DI%d.TXT > DO%d.TXT" % (run, i, i, i))
            dos.lines += statuses("DS%d.TXT" % i, status)
        for i, (pos, offset, _) in enumerate(OUTPUT_AT):
            dos.file("AL%d.BIN" % i, command_tail(None, b" %s Y\r" % pos.encode()))
            dos.file("A%d.TXT" % i, b"0123456789")
            add("tail AL%d.BIN A%d.TXT %d < Y.TXT" % (i, i, offset))
            dos.lines += statuses("AS%d.TXT" % i, 1)

        # On the screen: the cursor, and keys typed into the BIOS buffer.
        dos.file("EMPTY.TXT", b"")
        for i, (pos, _) in enumerate(CURSOR):
            add("cls")
            add("murv %s Y < EMPTY.TXT" % pos)
            add("cursor > C%d.TXT" % i)
        # A line of text first, so that the screen shows whether the whole
        # sequence reached the driver (2J clears it) or was printed.
        for i, (pos, _) in enumerate(NOT_PLAIN):
            add("cls")
            add("echo text before")
            add("murv %s Y < EMPTY.TXT" % pos)
            add("cursor 1 1 160 > N%d.TXT" % i)
        for i, (screen, pos, _) in enumerate(SCREENS):
            add("screen 25")
            add("screen " + screen)
            add("murv %s Y < EMPTY.TXT" % pos)
            add("cursor > V%d.TXT" % i)
        add("screen 25")
        # Output to NUL, a device but not the console: nothing moves.
        add("cls")
        add("murv 12;30 Y < Y.TXT > NUL")
        dos.lines += statuses("NULOUT.ST", 1)
        add("cursor > NULOUT.TXT")
        for i, pos in enumerate(REDIRECTED):
            add("murv %s > R%d.TXT" % (pos, i))
        add("cls")
        add("stuff n~")
        add("murv 5;10 Y N")
        dos.lines += statuses("K0.ST", 2)
        add("cursor 5 10 1 > K0.SCR")
        # An over-long line, then a line typed after its Enter.
        add("stuff abcdefghijkl~x~")
        add("murv 7;10 ABCDEFGHI")
        dos.lines += statuses("K1.ST", 1)
        add("cursor 7 10 12 > K1.SCR")
        add("murv 8;1 X KL")
        dos.lines += statuses("K2.ST", 2)

        # The menu, answered by stuffed keys: once, and with three misses.
        for i, keys in enumerate(("c~", "x~tea~~")):
            add("stuff " + keys)
            add("call menu.bat murv")
            add("cursor 1 1 2000 > M%d.SCR" % i)
        dos.run()

    @classmethod
    def tearDownClass(cls):
        cls.dos.close()

    def status(self, name):
        text = self.dos.read(name)
        self.assertIsNotNone(text, name + " not written")
        return seen_status(text.decode())

    def test_usage(self):
        self.assertEqual(self.dos.read("USAGE.TXT"), USAGE)
        self.assertEqual(self.status("USAGE.ST"), 0)

    def test_position_alone(self):
        self.assertEqual(self.dos.read("ALONE.TXT"), b"\x1b[10;20f")
        self.assertEqual(self.status("ALONE.ST"), 0)

    def test_replies_from_files(self):
        for i, (end, data, args, status) in enumerate(REPLIES):
            with self.subTest(line_end=end, input=data, args=args):
                self.assertEqual(self.dos.read("O%d.TXT" % i), b"\x1b[5;1f")
                self.assertEqual(self.status("S%d.TXT" % i), status)

    def test_two_calls_on_one_file(self):
        for i, (data, args, status, rest) in enumerate(SHARED):
            with self.subTest(input=data, args=args):
                out = SEQUENCE.sub(b"", self.dos.read("T%d.TXT" % i) or b"")
                want = b"status %02d %02d\r\n" % status + rest
                self.assertEqual(out, want)

    def test_command_tails_as_a_program_passes_them(self):
        for i, (count, text, data, status, out) in enumerate(TAILS):
            with self.subTest(count=count, text=text):
                self.assertEqual(self.dos.read("TO%d.TXT" % i), out)
                self.assertEqual(self.status("TS%d.TXT" % i), status)

    def test_double_byte_characters_with_dos_lead_bytes(self):
        for i, (answer, text, data, status) in enumerate(DBCS):
            with self.subTest(answer=answer, text=text, input=data):
                self.assertEqual(self.dos.read("DO%d.TXT" % i), b"\x1b[1;1f")
                self.assertEqual(self.status("DS%d.TXT" % i), status)

    def test_output_to_a_file_open_at_an_offset(self):
        for i, (pos, offset, after) in enumerate(OUTPUT_AT):
            with self.subTest(position=pos, offset=offset):
                self.assertEqual(self.dos.read("A%d.TXT" % i), after)
                self.assertEqual(self.status("AS%d.TXT" % i), 1)

    def test_output_to_nul(self):
        self.assertEqual(self.status("NULOUT.ST"), 1)
        self.assertEqual(self.dos.read("NULOUT.TXT"), b"1;1\r\n")

    def test_input_from_a_serial_port(self):
        if self.dos.peer is None:
            self.skipTest("this DOSBox has no null modem for COM1")
        for i, status in enumerate((1, 2)):
            self.assertEqual(self.dos.read("SER%d.TXT" % i), b"\x1b[1;1f")
            self.assertEqual(self.status("SER%d.ST" % i), status)

    def test_cursor_placed(self):
        for i, (pos, at) in enumerate(CURSOR):
            with self.subTest(position=pos):
                self.assertEqual(self.dos.read("C%d.TXT" % i), at.encode() + b"\r\n")

    def test_cursor_on_other_screens(self):
        for i, (screen, pos, at) in enumerate(SCREENS):
            with self.subTest(screen=screen, position=pos):
                self.assertEqual(self.dos.read("V%d.TXT" % i), at.encode() + b"\r\n")

    def test_not_plain_positions_reach_the_driver(self):
        for i, (pos, at) in enumerate(NOT_PLAIN):
            with self.subTest(position=pos):
                cursor, shown = self.dos.read("N%d.TXT" % i).rstrip(b"\r\n").split(b" ", 1)
                self.assertEqual(cursor, at.encode())
                # Nothing of the sequence printed as text on the first two rows.
                self.assertNotIn(b"[", shown)
                self.assertNotIn(b"\x1b", shown)
                if pos.startswith("2J"):
                    self.assertEqual(shown.strip(), b"")

    def test_redirected_sequence_byte_for_byte(self):
        for i, pos in enumerate(REDIRECTED):
            with self.subTest(position=pos):
                self.assertEqual(self.dos.read("R%d.TXT" % i), b"\x1b[" + pos.encode() + b"f")

    def test_typed_replies(self):
        # The echo of the answer stands at the requested cell; the rest of
        # an over-long line goes with it, and the line typed after it stays.
        self.assertEqual(self.status("K0.ST"), 2)
        self.assertTrue(self.dos.read("K0.SCR").endswith(b" n\r\n"), self.dos.read("K0.SCR"))
        self.assertEqual(self.status("K1.ST"), 1)
        self.assertTrue(self.dos.read("K1.SCR").endswith(b" abcdefghijkl\r\n"),
                        self.dos.read("K1.SCR"))
        self.assertEqual(self.status("K2.ST"), 1)

    def screen(self, name):
        dump = self.dos.read(name).split(b" ", 1)[1].rstrip(b"\r\n")
        return [dump[r:r + 80].rstrip().decode() for r in range(0, len(dump), 80)]

    def test_menu(self):
        self.assertIn("   One coffee, coming up.", self.screen("M0.SCR"))
        self.assertIn("   No answer after three tries.", self.screen("M1.SCR"))


@unittest.skipIf(shutil.which("mandoc") is None or shutil.which("zip") is None,
                 "the package needs mandoc and zip")
class Package(unittest.TestCase):
    def test_zip_holds_the_built_program(self):
        subprocess.run(["cmake", "--build", BUILD, "--target", "dos_package"], check=True,
                       stdout=subprocess.DEVNULL)
        with zipfile.ZipFile(os.path.join(BUILD, "murv.zip")) as z:
            entries = {i.filename: i for i in z.infolist()}
            self.assertEqual(sorted(entries),
                             ["APPINFO/MURV.LSM", "BIN/MURV.COM", "DOC/MURV/LICENSE.TXT",
                              "DOC/MURV/MENU.BAT", "DOC/MURV/MURV.TXT"])
            for name, info in entries.items():
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED, name)
                for part in name.split("/"):
                    self.assertRegex(part, r"^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$")
            with open(os.path.join(BUILD, "murv.com"), "rb") as f:
                self.assertEqual(z.read("BIN/MURV.COM"), f.read())
            lsm = z.read("APPINFO/MURV.LSM").decode()
            self.assertTrue(lsm.startswith("Begin3\r\n") and lsm.endswith("End\r\n"))
            for field in ("Title", "Version", "Entered-date", "Description", "Keywords",
                          "Author", "Maintained-by", "Platforms", "Copying-policy"):
                self.assertRegex(lsm, "\r\n%s: +\\S" % field)
            self.assertIn("Platforms:      DOS\r\n", lsm)
            # The day of the changelog's top entry, as an LSM writes a day.
            with open(os.path.join(SOURCE, "packaging", "changelog.in")) as f:
                signed = re.search(r"^ -- .*?  \w+, (\d+ \w+ \d{4})", f.read(), re.M).group(1)
            day = time.strftime("%Y-%m-%d", time.strptime(signed, "%d %b %Y"))
            self.assertIn("\r\nEntered-date:   %s\r\n" % day, lsm)
            manual = z.read("DOC/MURV/MURV.TXT")
            self.assertIn(b"EXIT STATUS\r\n", manual)
            self.assertNotIn(b"\x08", manual)
            self.assertEqual(manual.count(b"\n"), manual.count(b"\r\n"))
            # The licence and the example as the source tree has them, with
            # DOS line ends.
            for name, source in (("DOC/MURV/LICENSE.TXT", "LICENSE"),
                                 ("DOC/MURV/MENU.BAT", "examples/menu.bat")):
                with open(os.path.join(SOURCE, source), "rb") as f:
                    text = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
                self.assertEqual(z.read(name), text, name)


if __name__ == "__main__":
    build()
    main()
