"""Runs murv.exe under wine with answers outside ASCII and with quoted
answers: the command line is split by the rule murv.com uses, and an answer
is compared with the reply in the code page the reply comes in (with no
console, the OEM code page, which wine takes from the locale: C and en_US
437, de_DE 850, ru_RU 866, ja_JP 932, zh_CN 936, ko_KR 949, zh_TW 950).
Then with the standard input and output a Windows program may be given: a
Windows pipe, which reports its end as a failed read, outputs that take
nothing, and output longer than one write; and in a console's multi-byte
code page (UTF-8, 932, 936, 949, 950, and 54936, which the suite adds to
the prefix), which wine lets a program set on a pseudo-terminal, or in one
that the position does not convert to.

usage: wine_command_line_test.py MURV_EXE
Run by windows_test.sh, with WINEPREFIX set and wine's services running.
"""

import os
import pty
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import unittest

from harness import file_holding, main, pipe_holding
from pe import build_probe, windows_path
from proc import DEADLINE

EXE = os.path.abspath(sys.argv[1])
handle_probe = None


def setUpModule():
    global handle_probe
    probe_dir = tempfile.mkdtemp()
    unittest.addModuleCleanup(shutil.rmtree, probe_dir)
    handle_probe = build_probe("handle_probe", probe_dir, EXE)
    add_code_pages()


# A console code page that no position converts to (add_code_pages).
NO_CONVERSION = 42


def add_code_pages():
    """Gives the prefix two code pages that wine has no table for; wine
    loads c_NNN.nls from system32, for 64- and 32-bit programs alike.
    54936 (GB18030), as Windows answers for it: wine's 936 table with the
    number changed, the longest character four bytes and no lead bytes,
    which is what Windows' GetCPInfo gives; it converts GBK's characters as
    936 does. NO_CONVERSION, 42, wine's Symbol code page, with 437's table
    under its number so that a console takes it: wine converts only U+F020
    to U+F0FF to it, so that nothing in ASCII converts."""
    system32 = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32")

    def add(number, base, edit):
        with open(os.path.join(system32, "c_%03d.nls" % base), "rb") as f:
            table = bytearray(f.read())
        # The header: its size, the code page, the longest character, ...,
        # and the lead-byte ranges, twelve bytes from byte 14.
        struct.pack_into("<H", table, 2, number)
        edit(table)
        with open(os.path.join(system32, "c_%03d.nls" % number), "wb") as f:
            f.write(table)

    def gb18030(table):
        struct.pack_into("<H", table, 4, 4)
        table[14:26] = bytes(12)

    add(54936, 936, gb18030)
    add(NO_CONVERSION, 437, lambda table: None)


def wine(args, locale, **kw):
    return subprocess.run(["wine"] + args, stderr=subprocess.DEVNULL, timeout=2 * DEADLINE,
                          env=dict(os.environ, LC_ALL=locale), **kw)


def in_console(args):
    """Runs wine with `args` on a pseudo-terminal, what wine's console
    writes to it drained so that it never blocks."""
    master, slave = pty.openpty()
    p = subprocess.Popen(["wine"] + args, stdin=slave, stdout=slave, stderr=slave,
                         env=dict(os.environ, LC_ALL="C.UTF-8"), start_new_session=True)
    os.close(slave)

    def drain():
        try:
            while os.read(master, 4096):
                pass
        except OSError:  # every slave descriptor closed
            pass
    drainer = threading.Thread(target=drain, daemon=True)
    drainer.start()
    try:
        p.wait(timeout=2 * DEADLINE)
    finally:
        p.kill()
        drainer.join(DEADLINE)
        os.close(master)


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
        return self.batch_line_status(
            line + b" < " + windows_path(self.dir).encode() + b"\\reply.txt", locale)

    def batch_line_status(self, line, locale="C.UTF-8"):
        """The status of `line` run from a batch file."""
        with open(os.path.join(self.dir, "t.bat"), "wb") as f:
            f.write(b"@" + line + b"\r\n@echo status=%errorlevel%\r\n")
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
            # A double-byte OEM code page: the byte after a lead byte is
            # compared exactly, letter or not (ア 83 41 is not ヂ 83 61,
            # nor クイ ハイ; 圓 88 41, 갂 81 41 and 人 A4 48 likewise).
            ("ja_JP.UTF-8", b"\x83\x61 \x83\x41", b"\x83\x41\r\n", 2),
            ("ja_JP.UTF-8", b"\x83\x6e\x83\x43", b"\x83\x4e\x83\x43\r\n", 0),
            ("zh_CN.UTF-8", b"\x88\x61 \x88\x41", b"\x88\x41\r\n", 2),
            ("ko_KR.UTF-8", b"\x81\x61 \x81\x41", b"\x81\x41\r\n", 2),
            ("zh_TW.UTF-8", b"\xa4\x68 \xa4\x48", b"\xa4\x48\r\n", 2),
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

    def test_output_closed(self):
        # (arguments, reply, status): cmd's >&- leaves murv.exe no output
        # handle, and every write fails at once; the status is the reply's.
        exe = windows_path(EXE).encode()
        for args, reply, status in [(b"", b"", 0), (b" 1;1 Y N", b"n\r\n", 2)]:
            with self.subTest(args=args):
                self.assertEqual(self.batch_status(exe + args + b" >&-", reply), status)

    def test_reply_through_a_pipe(self):
        # (what cmd pipes into murv.exe, the answers, status): the status
        # the same bytes give from a file. wine's cmd hands the bytes over
        # in a file of its own; the Handles tests give a Windows pipe.
        cases = [
            (b"set /p =yes<nul", b"YES YE", 2),
            (b"echo n", b"Y N", 2),
            (b"type nul", b'Y ""', 0),
        ]
        exe = windows_path(EXE).encode()
        for left, answers, status in cases:
            with self.subTest(left=left):
                self.assertEqual(
                    self.batch_line_status(left + b"| " + exe + b" 1;1 " + answers), status)


class Handles(Case):
    def probe(self, args, stdin=subprocess.DEVNULL, input="-", output="-", code_page=0):
        """murv.exe's status, run with `args` by handle_probe.exe with that
        program's INPUT and OUTPUT, or "hung". A code page is set in a
        console of wine's own, which wine gives a program started on a
        pseudo-terminal."""
        command, report = (os.path.join(self.dir, name) for name in ("command", "report"))
        with open(command, "w", encoding="utf-8") as f:
            f.write('"%s" %s' % (windows_path(EXE), args))
        probe = [handle_probe, str(code_page), input, output, windows_path(command),
                 windows_path(report)]
        if code_page:
            in_console(probe)
        else:
            wine(probe, "C.UTF-8", stdin=stdin, stdout=subprocess.DEVNULL)
        with open(report) as f:
            got = f.read().strip()
        self.assertTrue(got.startswith("status="), got)
        return got[len("status="):]

    def test_reply_through_a_windows_pipe(self):
        # (input, answers, status): a Windows pipe reports its end as a
        # failed read, which ends the reply as the end of a file does.
        cases = [
            (b"yes", "YES YE", 2),
            (b"y", 'Y ""', 2),
            (b"", 'Y ""', 0),
            (b"n\r\n", "Y N", 2),
            (b"abcdefghijkl", "ABCDEFGHI", 1),
        ]
        for data, answers, status in cases:
            with self.subTest(input=data, answers=answers):
                path = os.path.join(self.dir, "input")
                with open(path, "wb") as f:
                    f.write(data)
                with open(path, "rb") as f:
                    p = wine([EXE, "1;1"] + answers.replace('""', "").split(" "), "C.UTF-8",
                             stdin=f, stdout=subprocess.DEVNULL)
                self.assertEqual(p.returncode, status, "from a file")
                self.assertEqual(self.probe("1;1 " + answers, subprocess.DEVNULL,
                                            input=windows_path(path)), str(status))

    def test_output_that_takes_nothing(self):
        # (the output, the arguments, the reply, status): murv.exe ends at
        # once with the reply's status; the usage text is written in eight
        # pieces, each of which fails.
        outputs = ["closed", "pipe whose reader has gone", "Windows pipe whose reader has gone",
                   "full no-wait pipe"]
        runs = [("", b"", "0"), ("1;1 Y N", b"n\r\n", "2"), ("1;1 Y N", b"y\r\n", "1")]
        for output in outputs:
            for args, reply, status in runs:
                with self.subTest(output=output, args=args[:10], reply=reply):
                    stdin = file_holding(reply)
                    self.addCleanup(os.close, stdin)
                    if output.startswith("Windows"):
                        got = self.probe(args, stdin, output="gone")
                    elif output.startswith("full"):
                        got = self.probe(args, stdin, output="full")
                    else:
                        r, w = os.pipe()
                        os.close(r)
                        p = wine([EXE] + args.split(), "C.UTF-8", stdin=stdin, stdout=w,
                                 preexec_fn=(lambda: os.close(1)) if output == "closed" else None)
                        os.close(w)
                        got = str(p.returncode)
                    self.assertEqual(got, status)


    def test_output_longer_than_one_write(self):
        # (size of the position in bytes): the sequence reaches a file and
        # a drained pipe whole and in order. A command line carries 32,767
        # units; only a multi-byte code page makes a position of one longer
        # than a write of 64 KiB: in UTF-8 three bytes a unit, at most some
        # 98,000 bytes. Every unit differs, so a chunk out of place shows.
        line_left = 32767 - len('"%s" ' % windows_path(EXE)) - 1
        for size in [65536, 65537, 70000, 3 * line_left]:
            units, rest = divmod(size, 3)
            position = "".join(chr(0x4E00 + i) for i in range(units)) + "7" * rest
            want = b"\x1b[" + position.encode() + b"f"
            for output in ["file", "pipe"]:
                with self.subTest(size=size, output=output):
                    out = os.path.join(self.dir, "out")
                    self.assertEqual(self.probe(position, output=output + ":" + windows_path(out),
                                                code_page=65001), "0")
                    with open(out, "rb") as f:
                        got = f.read()
                    differs = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                                   min(len(got), len(want)))
                    self.assertTrue(got == want, "%d bytes of %d, the first wrong at %d"
                                    % (len(got), len(want), differs))

    def test_position_the_code_page_takes_none_of(self):
        # (position, the sequence written): not an empty position, which
        # would move the cursor home, but its ASCII and '?' for the rest.
        # No answer converts either, so none matches.
        for position, sequence in [("5;10", b"\x1b[5;10f"), ("5;é", b"\x1b[5;?f"),
                                   ("7", b"\x1b[7f")]:
            with self.subTest(position=position):
                out = os.path.join(self.dir, "out")
                path = os.path.join(self.dir, "input")
                with open(path, "wb") as f:
                    f.write(b"y\n")
                self.assertEqual(self.probe(position + " Y", input=windows_path(path),
                                            output="file:" + windows_path(out),
                                            code_page=NO_CONVERSION), "0")
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), sequence)

    def test_answers_in_a_multi_byte_console_code_page(self):
        # (console code page, answers, reply, status): an answer outside
        # ASCII matches the reply's bytes in the code page, ASCII ones fold
        # as before. wine offers 65001, 932, 936, 949 and 950; 54936 is the
        # prefix's own (add_code_pages).
        cases = [
            (65001, "é √ 😀 y", b"\xc3\xa9\n", 1),
            (65001, "é √ 😀 y", b"\xe2\x88\x9a\r\n", 2),
            (65001, "é √ 😀 y", b"\xf0\x9f\x98\x80\n", 3),
            (65001, "é √ 😀 y", b"Y\n", 4),
            (65001, "é √ 😀 y", b"\x82\n", 0),
            (65001, "é √ 😀 y", b"\xc3\n", 0),
            (65001, "é √ 😀 y", b"?\n", 0),
            # The reply's limit counts bytes: three units of three.
            (65001, "√√√√ √√√", b"\xe2\x88\x9a" * 4 + b"\n", 2),
            (932, "あ ｱ é y", b"\x82\xa0\n", 1),
            (932, "あ ｱ é y", b"\xb1\n", 2),
            # 932 has no é: the e it would be written as is not it.
            (932, "あ ｱ é y", b"e\n", 0),
            (932, "あ ｱ é y", b"?\n", 0),
            (932, "あ ｱ é y", b"y\n", 4),
            # In a double-byte code page a trail byte may be an ASCII
            # letter's, and is compared exactly: ア is 83 41, ヂ 83 61, イ
            # 83 43, ク 83 4E and ハ 83 6E; 錣 E8 43 and 鐵 E8 63 in the
            # second lead range. Between the ranges ｱ B1 is one byte.
            (932, "ヂ ア y", b"\x83\x41\n", 2),
            (932, "ヂ ア y", b"\x83\x61\n", 1),
            (932, "ヂ ア y", b"Y\n", 3),
            (932, "ハイ", b"\x83\x4e\x83\x43\n", 0),
            (932, "鐵 錣", b"\xe8\x43\n", 2),
            (932, "ｱa", b"\xb1A\n", 1),
            # 936: 圓 88 41, 坅 88 61, 圖 88 44, 坉 88 64.
            (936, "坅 圓 y", b"\x88\x41\n", 2),
            (936, "坅 圓 y", b"\x88\x61\n", 1),
            (936, "坅 圓 y", b"Y\n", 3),
            (936, "坉圓", b"\x88\x44\x88\x41\n", 0),
            # 54936 pairs as 936 does, though GetCPInfo gives no lead bytes
            # for it: 體 F3 77, 骔 F3 57.
            (54936, "骔 體", b"\xf3\x77\n", 2),
            # 949: 갂 81 41, 갵 81 61, 갃 81 42, 갶 81 62.
            (949, "갵 갂 y", b"\x81\x41\n", 2),
            (949, "갵 갂 y", b"\x81\x61\n", 1),
            (949, "갵 갂 y", b"Y\n", 3),
            (949, "갶갂", b"\x81\x42\x81\x41\n", 0),
            # 950: 人 A4 48, 士 A4 68, 入 A4 4A, 大 A4 6A.
            (950, "士 人 y", b"\xa4\x48\n", 2),
            (950, "士 人 y", b"\xa4\x68\n", 1),
            (950, "士 人 y", b"Y\n", 3),
            (950, "大人", b"\xa4\x4a\xa4\x48\n", 0),
            # 1361 has three lead ranges: 揀 E0 61, 珂 E0 41 in the third.
            (1361, "揀 珂", b"\xe0\x41\n", 2),
            # 437 has no lead bytes: 83 is â, and the letter after it folds.
            (437, "âa", b"\x83\x41\n", 1),
            (437, "âA", b"\x83\x61\n", 1),
        ]
        for code_page, answers, reply, status in cases:
            with self.subTest(code_page=code_page, answers=answers, reply=reply):
                path = os.path.join(self.dir, "input")
                with open(path, "wb") as f:
                    f.write(reply)
                self.assertEqual(self.probe("1;1 " + answers, input=windows_path(path),
                                            code_page=code_page), str(status))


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
            # Units from U+1000 up that code page 437 holds match their own
            # byte and no neighbour's: √ is FBh, ─ C4h, ░ B0h.
            (["√", "─", "░"], b"\xfb\n", 1),
            (["√", "─", "░"], b"\xc4\n", 2),
            (["√", "─", "░"], b"\xb0\n", 3),
            (["√", "─", "░"], b"\xfc\n", 0),
            (["√", "─", "░"], b"\xc3\n", 0),
            (["√", "─", "░"], b"\xb1\n", 0),
            # The edge of ASCII: U+007F is itself; U+0080 is not held, as
            # 80h is Ç.
            (["\x7f", "x"], b"\x7f\n", 1),
            (["\u0080", "Ç"], b"\x80\n", 2),
            # Past U+FFFF, in two units: not held, so no stand-in matches.
            (["😀", "x"], b"?\n", 0),
            (["😀", "x"], b"??\n", 0),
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
        cases = [("5;10", b"\x1b[5;10f"), ("é", b"\x1b[\x82f"), ("5;нет", b"\x1b[5;???f"),
                 ("\x7f;5", b"\x1b[\x7f;5f"), ("\u0080;5", b"\x1b[?;5f")]
        for position, sequence in cases:
            with self.subTest(position=position):
                p = wine([EXE, position, "Y"], "C.UTF-8", stdin=pipe_holding(b"y\n"),
                         stdout=subprocess.PIPE)
                self.assertEqual((p.returncode, p.stdout), (1, sequence))


if __name__ == "__main__":
    main()
