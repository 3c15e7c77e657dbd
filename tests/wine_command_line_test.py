"""Runs murv.exe under wine with answers outside ASCII and with quoted
answers: the command line is split by the rule murv.com uses, and an answer
is compared with the reply in the code page the reply comes in (with no
console, the OEM code page, which wine takes from the locale: C and en_US
437, de_DE 850, ru_RU 866).

usage: wine_command_line_test.py MURV_EXE
Run by windows_test.sh, with WINEPREFIX set and wine's services running.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import pipe_holding

EXE = os.path.abspath(sys.argv[1])


def windows_path(path):
    """The path on drive Z:, which a wine prefix maps to /."""
    return "Z:" + path.replace("/", "\\")


def wine(args, locale, **kw):
    return subprocess.run(["wine"] + args, stderr=subprocess.DEVNULL, timeout=60,
                          env=dict(os.environ, LC_ALL=locale), **kw)


class Case(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def batch_status(self, line, reply, locale="C.UTF-8"):
        """The status of `line` (bytes, in the code page) run from a batch
        file, murv.exe reading `reply` from a file."""
        with open(os.path.join(self.dir, "reply.txt"), "wb") as f:
            f.write(reply)
        with open(os.path.join(self.dir, "t.bat"), "wb") as f:
            f.write(b"@" + line + b" < " + windows_path(self.dir).encode() + b"\\reply.txt\r\n"
                    b"@echo status=%errorlevel%\r\n")
        p = wine(["cmd", "/c", windows_path(os.path.join(self.dir, "t.bat"))], locale,
                 stdin=subprocess.DEVNULL, capture_output=False, stdout=subprocess.PIPE)
        out = p.stdout.split(b"status=")
        self.assertEqual(len(out), 2, p.stdout)
        return int(out[1].strip())


class Batch(Case):
    def test_answers_in_a_batch_file(self):
        # (locale, the answers as the batch file holds them, reply, status)
        cases = [
            # Inside a quoted run two double quotes give one literal quote,
            # and the run goes on.
            ("C.UTF-8", b'"say ""hi"""', b'say "hi"\r\n', 1),
            ("C.UTF-8", b'"say ""hi"""', b'say \r\n', 0),
            ("C.UTF-8", b'"a""b" x', b'a"b\r\n', 1),
            ("C.UTF-8", b'"a b" c', b'c\r\n', 2),
            ("C.UTF-8", b'\\"a\\" ""', b'"a"\r\n', 1),
            ("C.UTF-8", b'\\"a\\" ""', b'\r\n', 2),
            ("C.UTF-8", b'a\\\\"b c"', b'a\\b c\r\n', 1),
            # cmd reads the batch file in the OEM code page and murv
            # compares in it, so answers and replies meet in one code page.
            ("C.UTF-8", b"Oui Non D\x82j\x85", b"D\x82j\x85\r\n", 3),
            ("C.UTF-8", b"Oui Non D\x82j\x85", b"d\x82J\x85\r\n", 3),
            ("C.UTF-8", b"Oui Non D\x82j\x85", b"D\x90J\xb7\r\n", 0),
            ("ru_RU.UTF-8", b"\xa4\xa0 \xad\xa5\xe2", b"\xad\xa5\xe2\r\n", 2),
            ("ru_RU.UTF-8", b"\xa4\xa0 \xad\xa5\xe2", b"\x84\x80\r\n", 0),
            ("de_DE.UTF-8", b"\xe4 \x9d", b"\x9d\r\n", 2),
        ]
        exe = windows_path(EXE).encode()
        for locale, answers, reply, status in cases:
            with self.subTest(locale=locale, answers=answers, reply=reply):
                self.assertEqual(self.batch_status(exe + b" 1;1 " + answers, reply, locale),
                                 status)

    def test_program_name(self):
        # The program name ends at the first blank outside quotes, wherever
        # the quotes stand in it.
        spaced = os.path.join(self.dir, "a dir")
        os.mkdir(spaced)
        shutil.copy(EXE, spaced)
        d = windows_path(self.dir).encode()
        # (how the batch file names murv.exe)
        for name in [b'"' + d + b'\\a dir\\murv.exe"', d + b'\\"a dir"\\murv.exe',
                     d + b'\\"a dir\\murv.exe"']:
            with self.subTest(name=name):
                self.assertEqual(self.batch_status(name + b" 1;1 Y N", b"n\r\n"), 2)


class Arguments(Case):
    def test_answers_from_the_command_line(self):
        # (answers as wine hands them over in UTF-16, reply, status); the
        # OEM code page is 437.
        cases = [
            (["Y", "N"], b"n\r\n", 2),
            (["Oui", "Non", "Déjà"], b"D\x82j\x85\r\n", 3),
            (["Oui", "Non", "Déjà"], b"D\x82J\x85\n", 3),
            # Not in code page 437: no stand-in matches, not the default
            # character, not a letter near it; the rest still match.
            (["Dĕjŏ"], b"D?j?\n", 0),
            (["ā", "a"], b"a\n", 2),
            (["€", "?"], b"?\n", 2),
            (["нет", "???"], b"???\n", 2),
            # wine's quoting of its own arguments, undone.
            (['say "hi"'], b'say "hi"\n', 1),
            (["a b", "c:\\d\\"], b"c:\\d\\\n", 2),
            (["x\\\"y", ""], b"x\\\"y\n", 1),
            (["x\\\"y", ""], b"\n", 2),
        ]
        for answers, reply, status in cases:
            with self.subTest(answers=answers, reply=reply):
                p = wine([EXE, "1;1"] + answers, "C.UTF-8", stdin=pipe_holding(reply),
                         stdout=subprocess.DEVNULL)
                self.assertEqual(p.returncode, status)

    def test_position_in_the_code_page(self):
        # (position as wine hands it over, the sequence written): the
        # position goes out as the code page gives it, held or not.
        cases = [("5;10", b"\x1b[5;10f"), ("é", b"\x1b[\x82f"), ("5;нет", b"\x1b[5;???f")]
        for position, sequence in cases:
            with self.subTest(position=position):
                p = wine([EXE, position, "Y"], "C.UTF-8", stdin=pipe_holding(b"y\n"),
                         stdout=subprocess.PIPE)
                self.assertEqual((p.returncode, p.stdout), (1, sequence))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
