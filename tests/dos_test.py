"""Builds murv.com and its test helpers, then runs them in DOSBox, a real
DOS, through generated batch files: the bytes written, every status as the
batch file sees it through `if errorlevel`, the cursor (moved through the
BIOS on screens of three sizes, or by the sequence), typed keys, what two
calls on one open file leave, and examples/menu.bat; then the zip package.

usage: dos_test.py SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
Exits with 77 (skipped) when dosbox or the 16-bit build is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from harness import REPLIES as SHARED_REPLIES

SOURCE, BUILD = sys.argv[1], sys.argv[2]
CMAKE_FLAGS = sys.argv[3:]
USAGE = (b"Usage: \r\n"
         b"murv row;col str1 str2 str3 ... \r\n"
         b"where  row;col - the cursor position.\r\n"
         b"Entering of strn gives errorlevel n, in any other case - errorlevel 0.\r\n")

CONF = """[sdl]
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
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(SOURCE, "cmake/dos-i386.cmake")]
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
        for com in ("murv", "cursor", "screen", "stuff", "twice"):
            shutil.copy(os.path.join(BUILD, com + ".com"), self.dir)
        shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"), self.dir)
        self.lines = ["@echo off"]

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
        self.file("dosbox.conf", CONF.encode())
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["dosbox", "-conf", os.path.join(self.dir, "dosbox.conf"), "-noconsole",
                        "-c", "mount c " + self.dir, "-c", "c:", "-c", "call RUN.BAT",
                        "-c", "exit"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=True)

    def close(self):
        shutil.rmtree(self.dir)


# (input, command line after the position, status)
REPLIES = [
    (b"n\r\n", "Y N", 2),
    (b"y\r\n", "Y N", 1),
    (b"Yes\r\n", "yes YES", 1),
    (b"n\n", "Y N", 2),
    (b"y\rn\r\n", "Y N", 0),
    (b"a\r", "A", 1),
    (b"", "Y N", 0),
    (b"\r\n", "Y N", 0),
    (b"\r\n", 'Y ""', 2),
    (b"ye\x1as\r\n", "Y YE", 1),
    (b"\x1ay\r\n", "Y", 0),
    (b"a\r\0b\r\n", "A", 1),
    (b"a\r\x1ab\r\n", "A", 1),
    (b"abcdefghijkl\r\n", "ABCDEFGHI", 1),
    (b"abcdefghij\r\n", "ABCDEFGHIJ ABCDEFGHI", 2),
    (b"abcdefghi\r\n", "ABCDEFGHI", 1),
    (b"yes", "YES YE", 2),
    (b"a\0b\r\n", "A B", 0),
    (b"\0yes\r\n", '"" yes', 0),
    (b"a b\r\n", 'a "A B"', 2),
    (b"q\r\n", "Q q Q", 1),
    # Quotes stay paired, or DOSBox's shell takes the redirections as text.
    (b'a"b"\r\n', 'a\\"b\\"', 1),
    (b"\\a b\r\n", '\\\\"a b"', 1),
    (b"1\r\n", "!", 0),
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



def dos_command_line(options):
    """The options as a batch file writes them, quoted where they must be."""
    return " ".join('"%s"' % o if o == "" or " " in o else o for o in options)


# The replies every platform's suite runs, as DOS reads them.
REPLIES += [(data, dos_command_line(options), status)
            for data, options, status, _, _ in SHARED_REPLIES]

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
        add("murv > USAGE.TXT")
        dos.lines += statuses("USAGE.ST", 0)
        dos.file("Y.TXT", b"y\r\n")
        add("murv 10;20 < Y.TXT > ALONE.TXT")
        dos.lines += statuses("ALONE.ST", 0)
        for i, (data, args, status) in enumerate(REPLIES):
            dos.file("I%d.TXT" % i, data)
            add("murv 5;1 %s < I%d.TXT > O%d.TXT" % (args, i, i))
            dos.lines += statuses("S%d.TXT" % i, len(args.split()))
        for i, (data, args, _, _) in enumerate(SHARED):
            dos.file("F%d.TXT" % i, data)
            add("twice F%d.TXT %s > T%d.TXT" % (i, args, i))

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
        for i, (data, args, status) in enumerate(REPLIES):
            with self.subTest(input=data, args=args):
                self.assertEqual(self.dos.read("O%d.TXT" % i), b"\x1b[5;1f")
                self.assertEqual(self.status("S%d.TXT" % i), status)

    def test_two_calls_on_one_file(self):
        for i, (data, args, status, rest) in enumerate(SHARED):
            with self.subTest(input=data, args=args):
                out = SEQUENCE.sub(b"", self.dos.read("T%d.TXT" % i) or b"")
                want = b"status %02d %02d\r\n" % status + rest
                self.assertEqual(out, want)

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
        self.assertIn("No answer after three tries.", self.screen("M1.SCR"))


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
    unittest.main(argv=sys.argv[:1], verbosity=2)
