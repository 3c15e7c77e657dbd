"""Runs the built murv through pipes, files and a pseudo-terminal, and in
locales made by localedef, and checks the status, the exact bytes written,
standard error, and what is left for the next reader.

usage: end_to_end_test.py [--windows] COMMAND...
COMMAND runs murv, for example build/murv or wine build-windows/murv.exe.
"""

import ctypes
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import termios
import tty
import unittest

from harness import (NOT_FOR_THIS_BUILD, REPLIES as SHARED_REPLIES, file_holding, main,
                     pipe_holding, rest_of)
from proc import run_watched

WINDOWS = "--windows" in sys.argv
MURV = [a for a in sys.argv[1:] if a != "--windows"]
NL = b"\r\n" if WINDOWS else b"\n"

USAGE = (b"Usage: " + NL +
         b"murv row;col str1 str2 str3 ... " + NL +
         b"where  row;col - the cursor position." + NL +
         b"Entering of strn gives errorlevel n, in any other case - errorlevel 0." + NL)


def esc(pos):
    return b"\x1b[" + pos + b"f"


def stdin_from(kind, data):
    """An open descriptor of the given kind holding `data`, at its start."""
    return file_holding(data) if kind == "file" else pipe_holding(data)


def run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, preexec=None, env=None):
    return run_watched(MURV + args, stdin=stdin, stdout=stdout, preexec_fn=preexec, env=env)


class Arguments(unittest.TestCase):
    def test_output_without_reading(self):
        # (args, output, status); none of these may read the waiting input.
        cases = [
            ([], USAGE, 0),
            (["10;20"], esc(b"10;20"), 0),
            (["abc"], esc(b"abc"), 0),
            ([""], esc(b""), 0),
            (["1 ;\t2"], esc(b"1 ;\t2"), 0),
        ]
        for args, output, status in cases:
            with self.subTest(args=args):
                fd = stdin_from("pipe", b"y\n")
                got = run(args, stdin=fd)
                self.assertEqual(got, (status, output, b""))
                self.assertEqual(rest_of(fd), b"y\n")
                os.close(fd)


REPLIES = SHARED_REPLIES
if not WINDOWS:
    # Bytes from 0x80 up are passed as they are, and never fold.
    REPLIES = SHARED_REPLIES + [
        (b"\xe9\n", [b"\xc9", b"\xe9"], 2, b"", None),
    ]


class Replies(unittest.TestCase):
    def test_pipe_and_file(self):
        for kind in ("pipe", "file"):
            for data, options, status, rest, rest_pipe in REPLIES:
                with self.subTest(kind=kind, input=data, options=options):
                    fd = stdin_from(kind, data)
                    got = run(["5;1"] + options, stdin=fd)
                    self.assertEqual(got, (status, esc(b"5;1"), b""))
                    want = rest_pipe if kind == "pipe" and rest_pipe is not None else rest
                    self.assertEqual(rest_of(fd), want)
                    os.close(fd)

    def test_calls_sharing_one_input(self):
        # One input feeds several calls in turn, as in a script's menu.
        data = b"y\nN\r\nmaybe\n\nabcdefghijkl\nyes"
        # (options, status) of each call in turn
        calls = [(["Y", "N"], 1), (["Y", "N"], 2), (["Y", "N"], 0),
                 (["Y", "N"], 0), (["ABCDEFGHI"], 1), (["KL"], 1),
                 (["YES", "YE"], 2), (["Y", ""], 0)]
        for kind in ("pipe", "file"):
            with self.subTest(kind=kind):
                fd = stdin_from(kind, data)
                got = [run(["1;1"] + options, stdin=fd)[0] for options, _ in calls]
                self.assertEqual(got, [status for _, status in calls])
                os.close(fd)

    def test_positions_around_255(self):
        options = ["x%d" % k for k in range(1, 301)]
        # (reply, status): 255 is the last position that can match.
        cases = [(b"x1\n", 1), (b"X254\n", 254), (b"x255\n", 255),
                 (b"x256\n", 0), (b"x257\n", 0), (b"x300\n", 0)]
        for data, status in cases:
            with self.subTest(input=data):
                fd = stdin_from("pipe", data)
                self.assertEqual(run(["1;1"] + options, stdin=fd)[0], status)
                os.close(fd)


# Shift_JIS: ア 83 41, ヂ 83 61, ハイ 83 6E 83 43, クイ 83 4E 83 43; GBK: 81 41
# and 81 61 are two characters too. Their trail bytes are ASCII letters.
A, DI, HAI, KUI = b"\x83\x41", b"\x83\x61", b"\x83\x6e\x83\x43", b"\x83\x4e\x83\x43"

# The suite's own environment, where a row lists it; and 10,000 entries
# that name no locale.
OWN = "the suite's own entries"
MANY = ["E%d=" % i for i in range(10000)]


def exec_with_environment(command, entries):
    """A preexec_fn that starts `command` with exactly `entries` as its
    environment, in their order, as no dict gives it: an entry without '='
    among them. It runs in the child, after the descriptors are set up."""
    libc = ctypes.CDLL(None, use_errno=True)
    path = os.fsencode(shutil.which(command[0]))
    argv = (ctypes.c_char_p * (len(command) + 1))(*map(os.fsencode, command), None)
    envp = (ctypes.c_char_p * (len(entries) + 1))(*map(os.fsencode, entries), None)

    def start():
        libc.execve(path, argv, envp)
        raise OSError(ctypes.get_errno(), "execve " + command[0])
    return start


@unittest.skipIf(WINDOWS, NOT_FOR_THIS_BUILD + "a Windows program takes its code page from "
                 "the console")
class Locales(unittest.TestCase):
    # (the environment, the reply, the options, the status). The environment
    # is the locale variables set after the suite's own entries (a dict), or
    # every entry in the order murv is handed them (a list), OWN standing for
    # the suite's own. The first non-empty of LC_ALL, LC_CTYPE and LANG names
    # the codeset; in a double-byte one a trail byte never folds.
    CASES = [
        ({"LANG": "ja_JP.SJIS"}, A, [DI, A], 2),
        ({"LANG": "ja_JP.SJIS"}, KUI, [HAI], 0),
        ({"LANG": "ja_JP.SJIS"}, HAI, [HAI], 1),
        ({"LANG": "ja_JP.SJIS"}, b"y", ["Y", "N"], 1),
        ({"LANG": "C.UTF-8", "LC_CTYPE": "ja_JP.SJIS"}, A, [DI, A], 2),
        ({"LC_CTYPE": "C.UTF-8", "LC_ALL": "zh_CN.GBK"}, b"\x81\x61", [b"\x81\x41", b"\x81\x61"], 2),
        ({"LC_ALL": "", "LC_CTYPE": "ja_JP.SJIS"}, A, [DI, A], 2),
        ({"LC_ALL": "C.UTF-8", "LANG": "ja_JP.SJIS"}, A, [DI, A], 1),
        # UTF-8 and EUC have no trail byte among the letters: as before.
        ({"LANG": "ja_JP.UTF-8"}, A, [DI, A], 1),
        ({"LANG": "ja_JP.eucJP"}, A, [DI, A], 1),
        ({}, A, [DI, A], 1),
        # The variable first, alone, or at either end of 10,001 entries, and
        # no environment at all (env -i): each entry is read from the first.
        # qemu-user hands its guest the entries in reverse, without those
        # that lack '=', so that under it first and last trade places.
        (["LANG=ja_JP.SJIS", OWN], A, [DI, A], 2),
        (["LC_ALL=zh_CN.GBK"], b"\x81\x61", [b"\x81\x41", b"\x81\x61"], 2),
        (["LC_CTYPE=ja_JP.SJIS"] + MANY, A, [DI, A], 2),
        (MANY + ["LANG=ja_JP.SJIS"], A, [DI, A], 2),
        ([], A, [DI, A], 1),
        # Entries without '=', or with an empty name, name no variable.
        (["LANG", "LC_ALL", "", "LC_CTYPE=ja_JP.SJIS"], A, [DI, A], 2),
        (["=LANG=ja_JP.SJIS", OWN], A, [DI, A], 1),
    ]

    def test_codeset_of_the_locale(self):
        plain = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE", "LANG")}
        own = ["%s=%s" % item for item in plain.items()]
        for environment, reply, options, status in self.CASES:
            shown = environment
            if isinstance(environment, list) and len(environment) > 4:
                shown = "%d entries: %s ... %s" % (len(environment), environment[0],
                                                   environment[-1])
            with self.subTest(locale=shown, reply=reply):
                fd = stdin_from("pipe", reply + b"\n")
                command = MURV + ["1;1"] + options
                if isinstance(environment, dict):
                    got = run_watched(command, stdin=fd, env=dict(plain, **environment))
                else:
                    entries = [e for item in environment for e in (own if item is OWN else [item])]
                    got = run_watched(command, stdin=fd,
                                      preexec_fn=exec_with_environment(command, entries))
                self.assertEqual(got, (status, esc(b"1;1"), b""))
                os.close(fd)


# The folder localedef reads its sources from, as glibc installs them.
I18N = "/usr/share/i18n"


@unittest.skipIf(WINDOWS, NOT_FOR_THIS_BUILD + "a Windows program takes its code page from "
                 "the console")
class RealLocales(unittest.TestCase):
    """Locales made by localedef, as a system's locale set-up makes them,
    in a folder of the test's own (LOCPATH): the C library gives each name
    the codeset its charmap has, and murv pairs that codeset's bytes."""
    # (the locale's name, its source, its charmap, a character whose trail
    # byte is a letter, and one whose trail byte is the other case of it)
    CASES = [
        # Names without a codeset: 你 A7 41, 吧 A7 61.
        ("zh_TW", "zh_TW", "BIG5", b"\xa7\x41", b"\xa7\x61"),
        ("zh_TW@euro", "zh_TW", "BIG5", b"\xa7\x41", b"\xa7\x61"),
        ("zh_HK", "zh_HK", "BIG5-HKSCS", b"\xa7\x41", b"\xa7\x61"),
        # Codesets by their other names: ア 83 41, ヂ 83 61; 丄 81 41,
        # 乤 81 61; 갂 81 41, 갵 81 61; 珂 E0 41, 揀 E0 61.
        ("zh_TW.BIG-FIVE", "zh_TW", "BIG5", b"\xa7\x41", b"\xa7\x61"),
        ("zh_TW.CN-BIG5", "zh_TW", "BIG5", b"\xa7\x41", b"\xa7\x61"),
        ("ja_JP.SHIFT_JISX0213", "ja_JP", "SHIFT_JISX0213", b"\x83\x41", b"\x83\x61"),
        ("ja_JP.MS_KANJI", "ja_JP", "SHIFT_JIS", b"\x83\x41", b"\x83\x61"),
        ("ja_JP.SJIS-WIN", "ja_JP", "WINDOWS-31J", b"\x83\x41", b"\x83\x61"),
        ("zh_CN.GB13000", "zh_CN", "GBK", b"\x81\x41", b"\x81\x61"),
        ("ko_KR.MSCP949", "ko_KR", "CP949", b"\x81\x41", b"\x81\x61"),
        ("ko_KR.CP1361", "ko_KR", "JOHAB", b"\xe0\x41", b"\xe0\x61"),
        # Named with other punctuation, compared by letters and digits.
        ("zh_HK.BIG5+HKSCS", "zh_HK", "BIG5-HKSCS", b"\xa7\x41", b"\xa7\x61"),
    ]
    PLAIN = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE", "LANG")}

    @staticmethod
    def sources(source, charmap):
        """Whether localedef and its sources for the locale are installed."""
        charmaps = os.path.join(I18N, "charmaps", charmap)
        return (shutil.which("localedef") and shutil.which("locale") and
                os.path.exists(os.path.join(I18N, "locales", source)) and
                (os.path.exists(charmaps) or os.path.exists(charmaps + ".gz")))

    @classmethod
    def setUpClass(cls):
        cls.locpath = tempfile.mkdtemp()
        # Side by side: each takes a second or so. A charmap that is not
        # ASCII-compatible draws a warning, and status 1, but makes the
        # locale: whether it was made is asked of the C library.
        cls.made = {}
        for name, source, charmap, _, _ in cls.CASES:
            if cls.sources(source, charmap):
                cls.made[name] = subprocess.Popen(
                    ["localedef", "-i", source, "-f", charmap, os.path.join(cls.locpath, name)],
                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=cls.PLAIN)
        for name, p in cls.made.items():
            cls.made[name] = p.communicate(timeout=120)[0].decode(errors="replace")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locpath)

    def test_codeset_the_c_library_gives(self):
        for name, source, charmap, char, other_case in self.CASES:
            with self.subTest(locale=name):
                if name not in self.made:
                    self.skipTest("%s: no localedef or no source %s %s in %s (Debian: locales)"
                                  % (name, source, charmap, I18N))
                env = dict(self.PLAIN, LOCPATH=self.locpath, LANG=name)
                said = subprocess.run(["locale", "charmap"], env=env, capture_output=True,
                                      timeout=30).stdout.decode().strip()
                self.assertEqual(said, charmap, "localedef said:\n" + self.made[name])
                fd = stdin_from("pipe", char + b"\n")
                got = run(["1;1", other_case, char], stdin=fd, env=env)
                self.assertEqual(got, (2, esc(b"1;1"), b""))
                os.close(fd)


def set_mode(fd, mode):
    """Puts the terminal `fd` in `mode`: "canonical" as opened, "raw" as a
    full-screen program leaves it, or "-icanon" (keys as typed, but signals
    on and CR still read as LF)."""
    if mode == "raw":
        tty.setraw(fd)
    elif mode == "-icanon":
        attrs = termios.tcgetattr(fd)
        attrs[3] &= ~termios.ICANON
        termios.tcsetattr(fd, termios.TCSANOW, attrs)


@unittest.skipIf(WINDOWS, NOT_FOR_THIS_BUILD + "no pseudo-terminal for a Windows program")
class Terminal(unittest.TestCase):
    # (terminal mode, typed, options, status, left for the next reader). In
    # canonical mode Enter sends CR, which the terminal hands on as LF.
    CASES = [
        ("canonical", b"n\r", ["Y", "N"], 2, b""),
        ("canonical", b"y\rnext\r", ["Y", "N"], 1, b"next\n"),
        # An over-long line is read to its end; later lines stay.
        ("canonical", b"abcdefghijkl\rnext\r", ["ABCDEFGHI"], 1, b"next\n"),
        ("canonical", b"abcdefghij\rnext\r", ["ABCDEFGHI"], 1, b"next\n"),
        ("canonical", b"abcdefghi\rnext\r", ["ABCDEFGHI"], 1, b"next\n"),
        # Ctrl-D ends a line too: nothing after it is taken.
        ("canonical", b"abcdefghijkl\x04next\r", ["ABCDEFGHI"], 1, b"next\n"),
        ("canonical", b"abcdefghij\x04next\r", ["ABCDEFGHI"], 1, b"next\n"),
        ("canonical", b"\x04", ["Y", ""], 0, b""),
        # The longest line a Linux terminal holds, 4,095 bytes and its line
        # feed, is read whole; the terminal cuts a longer one to that.
        ("canonical", b"a" * 4095 + b"\rnext\r", ["AAAAAAAAA"], 1, b"next\n"),
        ("canonical", b"a" * 4096 + b"\rnext\r", ["AAAAAAAAA"], 1, b"next\n"),
        # Out of canonical mode keys come as they are typed: murv reads to
        # the end of its line, which Enter ends as a lone CR in raw mode,
        # and what was typed after it stays, a LF after the CR included.
        ("raw", b"y\r", ["Y", "N"], 1, b""),
        ("raw", b"y\rnext\r", ["Y"], 1, b"next\r"),
        ("raw", b"y\nnext\n", ["Y"], 1, b"next\n"),
        ("raw", b"\r", ["Y", ""], 2, b""),
        ("raw", b"abcdefghi\rnext\r", ["ABCDEFGHI"], 1, b"next\r"),
        ("raw", b"abcdefghijkl\rnext\r", ["ABCDEFGHI"], 1, b"next\r"),
        ("raw", b"abcdefghijkl\nnext\n", ["ABCDEFGHI"], 1, b"next\n"),
        ("raw", b"abcdefghij\r\nnext\n", ["ABCDEFGHI"], 1, b"\nnext\n"),
        # A NUL past the tenth byte is dropped with the rest of the line.
        ("raw", b"abcdefghij\0kl\rnext\r", ["ABCDEFGHI"], 1, b"next\r"),
        ("-icanon", b"y\rnext\r", ["Y"], 1, b"next\n"),
        ("-icanon", b"abcdefghijkl\rnext\r", ["ABCDEFGHI"], 1, b"next\n"),
    ]

    def test_typed_replies(self):
        for mode, typed, options, status, rest in self.CASES:
            shown = typed if len(typed) < 40 else "%d bytes: %r..." % (len(typed), typed[:8])
            with self.subTest(mode=mode, typed=shown):
                master, slave = pty.openpty()
                set_mode(slave, mode)
                os.write(master, typed)
                got = run(["3;4"] + options, stdin=slave)
                self.assertEqual(got, (status, esc(b"3;4"), b""))
                self.assertEqual(rest_of(slave), rest)
                os.close(slave)
                os.close(master)

    def test_terminal_settings_unchanged(self):
        master, slave = pty.openpty()
        before = termios.tcgetattr(slave)
        os.write(master, b"abcdefghijklmn\r")
        self.assertEqual(run(["1;1", "ABCDEFGHI"], stdin=slave)[0], 1)
        self.assertEqual(termios.tcgetattr(slave), before)
        os.close(slave)
        os.close(master)


@unittest.skipIf(WINDOWS or len(MURV) != 1,
                 NOT_FOR_THIS_BUILD + "the menu runs murv as one program")
class Menu(unittest.TestCase):
    MENU = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "menu.sh")

    def test_menu_ends(self):
        # It serves one drink, ends on Q, and ends after three misses in a
        # row, an ended input's included. (standard input, the menu's exit
        # status, how its last line ends: with TERM=dumb, clear writes
        # nothing, and the cursor's sequence may stand before it)
        cases = [(b"", 1, b"   No answer after three tries."),
                 (b"x\ny\n", 1, b"   No answer after three tries."),
                 (b"c\nq\n", 0, b"   One coffee, coming up."),
                 (b"x\nx\nt\nq\n", 0, b"   One tea, coming up."),
                 (b"x\nq\n", 0, b"   Goodbye.")]
        for data, status, last in cases:
            with self.subTest(input=data):
                p = subprocess.run(["sh", self.MENU, MURV[0]], stdin=pipe_holding(data),
                                   capture_output=True, timeout=30,
                                   env=dict(os.environ, TERM="dumb"))
                self.assertEqual(p.returncode, status)
                self.assertTrue(p.stdout.splitlines()[-1].endswith(last), p.stdout[-200:])


if __name__ == "__main__":
    main()
