"""Runs murv.exe under wine in a real terminal (a detached tmux pane, with
wine's console drawn on it): a plain position moves the cursor without a
sequence on the screen, anything else is written as it is, a reply typed
in the console's code page matches the answer on the command line, and
each call in a batch file waits for a line of its own.

usage: wine_terminal_test.py MURV_EXE
Uses the wine prefix beside MURV_EXE that windows_test.sh makes, or makes
it, 32-bit for a 32-bit murv.exe. Exits with 77 (skipped) when tmux, wine
or murv.exe is missing.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from harness import fixed_address_layout, main
from panes import PaneCase, pane_reads_keys_one_by_one, tmux
from pe import WINDOWS_MACHINES, build_probe, pe_header, windows_path
from proc import wait_for

# wine's start-up is slow, and slower on a loaded machine.
DEADLINE = 90
# wine's console takes the terminal's cursor to stand at its window's first
# cell when it starts: the pane is cleared first, and no case moves the
# cursor to that cell, where it stands before murv.exe has started.
START = (0, 0)
EXE = os.path.abspath(sys.argv[1])
# Arguments reach wine in UTF-8, and tmux sends UTF-8 keys.
ENV = dict(WINEDEBUG="-all", WINEPREFIX=os.path.join(os.path.dirname(EXE), "wineprefix"),
           WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
# What WinePane.answer types for Ctrl-C.
CTRL_C = "Ctrl-C"
CTRL_C_STATUS = "0"


class WinePane(PaneCase):
    murv = EXE

    def start(self, script):
        exports = "".join("export %s=%s\n" % (k, shlex.quote(v)) for k, v in ENV.items())
        super().start(exports + script)

    def result(self, name):
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.dir, "done")),
                                 DEADLINE), "murv.exe still running")
        with open(os.path.join(self.dir, name)) as f:
            return f.read()

    def screen(self):
        return tmux("capture-pane", "-p")

    def console_reading(self):
        """Whether wine's console has taken the pane's terminal out of
        canonical mode, as it does when a program first reads from it. Keys
        typed before that are echoed by the terminal, and Enter reaches the
        console as a line feed, which does not end the line."""
        return pane_reads_keys_one_by_one()

    def ask(self, command, cursor, typed, status, ready=None):
        """Runs `command` in a cleared pane; once the cursor stands at
        `cursor` (x, y from 0), and `ready()` holds where given, types
        `typed` and Enter. Checks the status and gives back the screen as it
        was while murv.exe waited."""
        self.start("clear; %s; echo $? > status; touch done" % command)
        screen = self.answer(cursor, typed, "status", ready)
        self.assertEqual(self.result("status").strip(), status, "screen:\n" + self.screen())
        return screen

    def answer(self, cursor, typed, status, ready=None):
        """Once the cursor stands at `cursor` (anywhere but START where it is
        None), with the file `status` not yet written, and `ready()` holds
        where given, types `typed` and Enter, or Ctrl-C alone for CTRL_C;
        gives back the screen as it was."""
        self.assertNotEqual(cursor, START)
        self.assertTrue(wait_for(lambda: self.cursor() == cursor if cursor else
                                 self.cursor() != START, DEADLINE),
                        "cursor at %s, screen:\n%s" % (self.cursor(), self.screen()))
        screen = self.screen()
        self.assertFalse(os.path.exists(os.path.join(self.dir, status)),
                         "%s written: murv.exe did not wait" % status)
        self.assertTrue(wait_for(self.console_reading, DEADLINE), "the console reads no keys")
        if ready:
            self.assertTrue(wait_for(ready, DEADLINE), "not ready for the keys")
        if typed == CTRL_C:
            tmux("send-keys", "C-c")
            return screen
        if typed:
            tmux("send-keys", "-l", typed)
        tmux("send-keys", "Enter")
        return screen


class Cursor(WinePane):
    def test_plain_positions_move_the_cursor(self):
        # (position, cursor as tmux counts from 0, typed, status)
        cases = [
            ("5;10", (9, 4), "y", "1"),
            ("24;80", (79, 23), "N", "2"),
            (";7", (6, 0), "maybe", "0"),
            ("0;5", (4, 0), "y", "1"),
            ("5;0", (0, 4), "y", "1"),
            # Past the window's edge: the edge, however many digits.
            ("30;200", (79, 23), "n", "2"),
            ("99999999999999999999;99999999999999999999", (79, 23), "y", "1"),
            ("3;99999999999999999999", (79, 2), "y", "1"),
        ]
        for position, cursor, typed, status in cases:
            with self.subTest(position=position), self.fresh_pane():
                screen = self.ask("wine \"$MURV\" '%s' Y N" % position, cursor, typed, status)
                self.assertEqual(screen.strip(), "", "the sequence shown")

    def test_other_positions_are_written(self):
        # wine's console shows the sequence as text: murv wrote it where the
        # cursor stood and did not move the cursor itself. (position, the
        # text shown)
        cases = [("5;10x", "5;10xf"), ("a", "af"), (" 5;10", " 5;10f")]
        for position, shown in cases:
            with self.subTest(position=position), self.fresh_pane():
                screen = self.ask("wine \"$MURV\" '%s' Y N" % position,
                                  (START[0] + len(shown), START[1]), "y", "1")
                self.assertEqual(screen.splitlines()[START[1]][START[0]:], shown)


class ConsoleMode(WinePane):
    # A console scrolled back and sideways: a 120x100 screen buffer, its
    # window of 80x24 cells from column 10, row 50.
    SCROLLED = "120 100 10 50 89 73"

    def test_cursor_placed_and_mode_changed_only_for_sequences(self):
        # console_mode_probe.exe runs murv.exe in its console, with the
        # window placed first where one is given, and watches the output
        # mode, which must be back as it was once murv.exe has ended, by its
        # answer or by Ctrl-C. (window, position, cursor in the pane, cursor
        # in the screen buffer after, whether the mode changed, typed,
        # status). wine draws the buffer's cells at their own places, not
        # the window's: in a scrolled window the pane shows only that the
        # cursor moved.
        probe_dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, probe_dir)
        probe = build_probe("console_mode_probe", probe_dir, EXE)
        cases = [
            (None, "5;10", (9, 4), "9,4", "unchanged", "y", "1"),
            # The buffer holds all eight bytes, ESC and [ too; the pane shows six.
            (None, "5;10x", (6, 0), "8,0", "changed", "y", "1"),
            (None, "5;10x", (6, 0), "8,0", "changed", CTRL_C, CTRL_C_STATUS),
            # Counted from the window's first cell, clamped to its edges.
            (self.SCROLLED, "5;10", None, "19,54", "unchanged", "y", "1"),
            (self.SCROLLED, "30;5", None, "14,73", "unchanged", "y", "1"),
            (self.SCROLLED, "3;200", None, "89,52", "unchanged", "y", "1"),
        ]
        for window, position, cursor, after, during, typed, status in cases:
            with self.subTest(window=window, position=position, typed=typed), self.fresh_pane():
                report = os.path.join(self.dir, "report.txt")
                child = "%s %s Y N" % (windows_path(EXE), position)
                placed = "MURV_WINDOW=%s " % shlex.quote(window) if window else ""
                # A mode changed is seen before the keys, which end the
                # change. Ctrl-C interrupts every process of the pane, the
                # script's sh too, which is to go on to write the probe's
                # status.
                seen = os.path.join(self.dir, "seen")
                self.ask("trap : INT; %sMURV_SEEN=%s MURV_CHILD=%s wine %s %s"
                         % (placed, shlex.quote(windows_path(seen)), shlex.quote(child),
                            shlex.quote(probe), shlex.quote(windows_path(report))),
                         cursor, typed, "0",
                         (lambda: os.path.exists(seen)) if during == "changed" else None)
                with open(report) as f:
                    got = dict(field.split("=") for field in f.read().split())
                self.assertEqual((got["during"], got["after"], got["cursor"], got["status"]),
                                 (during, got["before"], after, status))


class BatchFile(WinePane):
    # Two questions in one batch file, each call's status written to a file.
    SCRIPT = ("@echo off\r\n"
              "%1 5;10 Y N ABCDEFGHI\r\n"
              "echo %errorlevel% >first\r\n"
              "%1 7;20 Y N ABCDEFGHI\r\n"
              "echo %errorlevel% >second\r\n")

    def test_each_question_waits_for_its_own_line(self):
        # Enter ends a console line with CR LF: the second murv.exe must wait
        # for a line of its own, not take what is left of the first. (typed,
        # status, for each call)
        cases = [("y", "1", "n", "2"), ("", "0", "Y", "1"),
                 ("abcdefghijkl", "3", "abcdefghi", "3")]
        for first, status, second, status2 in cases:
            with self.subTest(typed=first), self.fresh_pane():
                with open(os.path.join(self.dir, "two.bat"), "w", newline="") as f:
                    f.write(self.SCRIPT)
                self.start("clear; wine cmd /c two.bat %s; touch done"
                           % shlex.quote(windows_path(EXE)))
                self.answer((9, 4), first, "first")
                # The second call has moved the cursor: it waits there for a
                # line, its status not written.
                self.answer((19, 6), second, "second")
                self.assertEqual(self.result("first").strip(), status)
                self.assertEqual(self.result("second").strip(), status2)


class CodePage(WinePane):
    def test_reply_typed_in_the_console_code_page(self):
        # (the console's code page, answers, typed, status). The answers come
        # from the command line in UTF-16; the typed reply in the code page.
        cases = [
            ("437", "Oui Non Déjà", "Déjà", "3"),
            ("437", "Oui Non Déjà", "dÉjà", "0"),
            ("437", "Oui Non Déjà", "déjà", "3"),
            ("866", "да нет", "нет", "2"),
            ("850", "õ", "õ", "1"),
            # A double-byte character whose trail byte is a letter's: ア
            # 83 41 is not ヂ 83 61, nor クイ ハイ.
            ("932", "ヂ ア", "ア", "2"),
            ("932", "ハイ", "クイ", "0"),
            # Not in the code page: no stand-in character may match.
            ("437", "нет", "нет", "0"),
            ("437", "Dĕjŏ", "D?j?", "0"),
        ]
        exe = windows_path(EXE)
        for code_page, answers, typed, status in cases:
            with (self.subTest(code_page=code_page, answers=answers, typed=typed),
                  self.fresh_pane()):
                self.ask("wine cmd /c 'chcp %s >nul & %s 5;10 %s'" % (code_page, exe, answers),
                         (9, 4), typed, status)


if __name__ == "__main__":
    if not os.path.exists(EXE):
        print("wine terminal tests skipped: no %s (windows_test.sh builds it, or says why not)"
              % EXE)
        sys.exit(77)
    compiler, wine_arch = WINDOWS_MACHINES[pe_header(EXE)[0]]
    for tool in ("tmux", "wine", "wineserver", compiler):
        if shutil.which(tool) is None:
            print("wine terminal tests skipped: %s not found" % tool)
            sys.exit(77)
    os.environ.update(ENV)
    fixed_address_layout()
    if subprocess.run(["sh", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "wine_prefix.sh"), wine_arch]).returncode:
        sys.exit(1)
    # One server for the run, and wine's services started once, or every
    # start would pay for them.
    subprocess.run(["wineserver", "-p"])
    subprocess.run(["wine", "cmd", "/c", "exit"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    try:
        main()
    finally:
        # Gone before the end, so that the next suite's server can start.
        subprocess.run(["wineserver", "-k"])
        subprocess.run(["wineserver", "-w"])
