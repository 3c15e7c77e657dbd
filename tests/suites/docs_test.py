"""Runs the examples that README.md, the man page and HACKING.md give, as
written (the guide's fenced blocks as the README's): each shell snippet
under its shell (sh, fish, or tcsh for csh; skipped, saying so, where the
shell is missing), with the built murv first on PATH and
TERM=dumb, on an input at its end and on a reply; the ones that redirect
murv to the terminal in a tmux pane, answered at the keyboard; the commands
given inside sentences; and examples/menu.sh, started directly, through sh
and by `make demo`. Each must end, at a deadline that fails the test, with
the status and the last words its table row names. Batch snippets and lines
run under wine's cmd when the Windows suite has built murv.exe (skipped,
saying so, otherwise); every batch file is also read for a counted way out
of each loop back. The usage text shown must be what murv prints. In tmux
panes: the status that each shell reports for Ctrl-C at murv, what Ctrl-C
at murv.exe does under wine's cmd, the csh snippets stopped by Ctrl-C, and
the commands that try murv.exe under wine; the one that tries murv.com
runs in DOSBox with no window, once the DOS suite has built it. What the
man page says a terminal shows is what tmux shows, and the bytes it says
murv writes are what it writes. The Layout in HACKING.md must name every
file of src/, tests/ and the other folders, and only files that are
there; its table of options every option and cache variable the CMake
files define, and no other. The README must be short, and no two of
it, the man page and the guide share a sentence or a long run of words. The man
page's footer must give the version of CMakeLists.txt's project(), which
no other doc or packaging file writes out; the release's day must agree
wherever it stands, and stand nowhere the guide does not name; and the
page's date must be the day of the last commit that changed it.
docs/picture.py must draw the README's pictures again byte for byte.
The README's install line must be tests/install-tools.sh's group readme,
every tool a suite looks for must come from a package of that script, and
every package a suite's skip or the guide's Tests names must be one of the
script's, and each of the script's named by one of them.

usage: docs_test.py SOURCE_DIR MURV WINDOWS_BUILD_DIR DOS_BUILD_DIR
"""

import calendar
import fnmatch
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from dosbox import DOSBOX_CONF
from harness import (NOT_FOR_THIS_BUILD, file_holding, fixed_address_layout, main, rest_of,
                     source_files)
from panes import PaneCase, pane_reads_keys_one_by_one, pgrep, tmux, type_line
from pe import build_probe
from proc import DEADLINE, job_state, wait_for

SOURCE, MURV, WINDOWS_BUILD, DOS_BUILD = (os.path.abspath(a) for a in sys.argv[1:5])
MURV_EXE = os.path.join(WINDOWS_BUILD, "murv.exe")

# How each kind of shell snippet is run, from a file: the shell and its
# arguments before the file's name.
SHELLS = {"sh": ["sh"], "fish": ["fish", "--no-config"], "csh": ["tcsh", "-f"]}

# (kind, text that picks the snippets, standard input, status or None for
# a batch file, how the last line of the output ends). Every snippet must
# be picked by a row and every row must pick a snippet. An empty input is
# one that has ended.
SNIPPET_RUNS = [
    ("sh", "for try", b"", 1, "no answer"),
    ("sh", "for try", b"x\nn\n", 0, "no"),
    ("sh", "set -e", b"", 0, "status 0"),
    ("sh", "set -e", b"n\n", 0, "status 2"),
    ("sh", "build/murv", b"y\n", 0, "status 1"),
    ("sh", "build/murv", b"", 0, "status 0"),
    ("fish", "set s $status", b"", 0, "status 0"),
    ("fish", "set s $status", b"n\n", 0, "status 2"),
    ("csh", "onintr", b"y\n", 0, "status 1"),
    ("csh", "onintr", b"x\nn\n", 0, "status 0"),
    ("csh", "onintr", b"", 0, "status 0"),
    ("bat", "goto no", b"", None, "No answer."),
    ("bat", "goto no", b"n\r\n", None, "no"),
]

# The snippets of the man page that give murv the terminal, run in a tmux
# pane, and any of the README's: (text that
# picks them, files made first, the key typed at each question, by words of
# the question on the screen's first line, and the lines, in any order, of
# each file the snippet writes). Every question must be asked, and no file
# left may hold an escape sequence.
PANE_RUNS = [
    ("to-print", {"a.txt": "", "b.txt": "", "c.txt": ""},
     {"./a.txt": "y", "./b.txt": "n", "./c.txt": "y"},
     {"to-print": ["./a.txt", "./c.txt"]}),
    ("backup.log", {"notes.txt": "notes\n"}, {"Copy the notes": "y"},
     {"backup.log": ["backup: start", "backup: notes copied"], "notes.bak": ["notes"]}),
]

# Commands the README and the man page give inside their sentences, run as
# written under sh with a murv first on PATH that notes each call's status:
# (the command, files made first, standard input, the statuses in order,
# what the run wrote, what is left of the input, the documents that give it).
INLINE_RUNS = [
    ("murv --help", {}, b"y\n", [0], "\x1b[--helpf", b"y\n", ("murv.1",)),
    # Typed as the man page says, and as a last line with no line end.
    ("murv '5;1' Disconnect Cancel", {}, b"disconnect\n", [0], "\x1b[5;1f", b"\n",
     ("murv.1",)),
    ("printf y | murv '' Y", {}, b"", [0], "\x1b[f", b"", ("murv.1",)),
    # A NUL ends the reply, which loses one byte more: "y".
    ("printf 'yx\\0zz\\n' | murv '' Y YX", {}, b"", [1], "\x1b[f", b"", ("murv.1",)),
    ("{ murv '1;1' Y N; murv '2;1' Y N; } < answers", {"answers": "y\nn\n"}, b"",
     [1, 2], "\x1b[1;1f\x1b[2;1f", b"", ("murv.1",)),
    ("printf '123456789\\rX\\n' | { murv '' 123456789; murv '' X ''; }", {}, b"",
     [1, 2], "\x1b[f\x1b[f", b"", ("murv.1",)),
    ("{ murv '' 123456789; murv '' X ''; } < file", {"file": "123456789\rX\n"}, b"",
     [1, 1], "\x1b[f\x1b[f", b"", ("murv.1",)),
    # The rest of an over-long line is the next call's reply.
    ("printf 'yesyesyesyes\\nn\\n' | { murv '' YES ES; murv '' YES ES; murv '' Y N; }",
     {}, b"", [0, 2, 2], "\x1b[f\x1b[f\x1b[f", b"", ("murv.1",)),
]

# The bytes the man page says a command writes, each in a quote with ESC
# for the escape byte: (the command, the bytes as written).
SENT = [("murv --help", "ESC [--helpf")]

# What the man page says a terminal shows for a command, each in a quote:
# (the command, the screen's first line).
SHOWN = [("murv --help", "elpf")]

# The status that each shell reports for Ctrl-C at murv typed at its
# interactive prompt, and how it is read there: (the shell's command, the
# variable, the status).
INTERRUPTED = [
    ("bash --norc --noprofile -i", "$?", "130"),
    ("dash -i", "$?", "130"),
    ("zsh -f -i", "$?", "130"),
    ("mksh -i", "$?", "130"),
    ("busybox sh -i", "$?", "130"),
    ("ksh93 -i", "$?", "258"),
    ("yash --norcfile -i", "$?", "386"),
    ("fish --no-config -i", "$status", "130"),
    ("tcsh -f -i", "$status", "1"),
]

# Ctrl-C at murv.exe in wine's console in a terminal, as the man page tells
# it: murv.exe ends with 0, and wine ends. wine hands the Ctrl-C to cmd
# apart from murv.exe, and on a busy machine cmd at times runs the batch
# file's next lines first, which find the status murv.exe left, or ends
# inside one; whether it does is wine's, and not checked. (how murv.exe is run, files made first,
# a file written after murv.exe has ended, the words it holds, and whether
# it must be there.) The probe, a parent that outlives Ctrl-C, writes
# murv.exe's status.
WINE_CTRL_C = [
    ("wine cmd /c ask.bat",
     {"ask.bat": "@echo off\r\nmurv 5;1 Y N\r\necho status %errorlevel% >after.txt\r\n"},
     ("after.txt", ["status", "0"], False)),
    ("MURV_CHILD='murv.exe 5;1 Y N' wine console_mode_probe.exe report.txt", {},
     ("report.txt", ["status=0"], True)),
]

# The commands the README gives to try murv.exe under wine in a terminal,
# run from a folder with build-windows/murv.exe and examples/menu.bat:
# (the command, the cursor at the question, x and y from 0, the key typed,
# the last line the screen shows).
WINE_TRIES = [
    ('WINEPATH="$PWD/build-windows" wine cmd /c examples/menu.bat', (18, 8), "c",
     "   One coffee, coming up."),
]

# The README's command that tries murv.com in DOSBox, run from a folder with
# build-dos/murv.com and examples/menu.bat, with keys put in the keyboard
# buffer first: the menu's answer, then at the prompt once it has ended a
# batch file of the test's own that saves the screen and ends DOSBox. (the
# command, the keys with ~ for Enter, a line the screen shows)
DOSBOX_TRY = ("dosbox -c 'mount c examples' -c 'mount d build-dos' -c 'path d:\\' -c c: "
              "-c menu.bat", "c~z~", "   One coffee, coming up.")

# Batch lines that the man page gives inside its sentences,
# run as written under wine's cmd: (the line, files made first, standard
# input, the status). An odd count of quotes before a redirection makes it
# an answer, so murv reads standard input.
BATCH_LINE_RUNS = [
    ('murv 5;10 Y N 6\\" <keys.txt', {"keys.txt": '6"\n'}, b"<keys.txt\r\n", 4),
    ('<keys.txt murv 5;10 Y N 6\\"', {"keys.txt": '6"\n'}, b"<keys.txt\r\n", 3),
]

# The folders beside src/ and tests/ whose every file the Layout names.
OTHER_FOLDERS = ("bench", "cmake", "packaging", "platforms", "examples", "docs", ".ci")

# The roff escapes that the man page's literal blocks and quotes may use.
ROFF_ESCAPES = {"\\e": "\\", "\\&": "", "\\(dq": '"', "\\(aq": "'", "\\-": "-",
                "\\('e": "\u00e9", "\\('E": "\u00c9"}


def read_source(path):
    """The text of the file at `path` in the source tree."""
    with open(os.path.join(SOURCE, path)) as f:
        return f.read()


def files_under(*folders):
    """The path of each regular file of the source tree under one of
    `folders`, or of every one with none given."""
    return [p for p in source_files(SOURCE)
            if not folders or p.startswith(tuple(f + "/" for f in folders))]


def readme():
    return read_source("README.md")


def guide():
    return read_source("HACKING.md")


def readme_snippets(text=None):
    """(kind, text) of each fenced block of README.md, or of `text`, that
    names its kind; a tcsh block is of the kind csh."""
    return [("csh" if kind == "tcsh" else kind, body) for kind, body in
            re.findall(r"^```(\w+)\n(.*?)^```$", text or readme(), re.M | re.S)]


def readme_command_lines():
    """The lines of README.md's indented code blocks, unindented."""
    return [line[4:] for line in readme().split("\n") if line.startswith("    ")]


def readme_inline_code():
    """The text of each code span of README.md outside its fenced blocks,
    its line breaks taken as blanks."""
    text = re.sub(r"^```.*?^```$", "", readme(), flags=re.M | re.S)
    return [re.sub(r"\s*\n\s*", " ", c) for c in re.findall(r"`([^`]+)`", text)]


def man_inline_code():
    """The text of each `.Ql` of the man page, unescaped."""
    with open(os.path.join(SOURCE, "src", "murv.1")) as f:
        quoted = re.findall(r"^\.Ql (.*?)(?: [.,;:)])*$", f.read(), re.M)
    return [unescape_roff(q) for q in quoted]


def man_sent_bytes():
    """The text of each `.Sq` of the man page, its parts joined where `Ns`
    joins them, unescaped."""
    with open(os.path.join(SOURCE, "src", "murv.1")) as f:
        quoted = re.findall(r"^\.Sq (.*?)(?: [.,;:)])*$", f.read(), re.M)
    return [unescape_roff(q.replace(" Ns ", "")) for q in quoted]


def unescape_roff(line):
    def one(m):
        if m.group(0) not in ROFF_ESCAPES:
            raise ValueError("roff escape %r not known to this test" % m.group(0))
        return ROFF_ESCAPES[m.group(0)]
    if line.startswith((".", "'")):
        raise ValueError("a request inside a literal block: %r" % line)
    return re.sub(r"\\(\(..|.)", one, line)


def kind_of(text):
    if text.startswith("Usage: "):
        return "text"
    if "errorlevel" in text:
        return "bat"
    if "$LASTEXITCODE" in text:
        return "powershell"
    # Words of csh that fish has not, and fish's status variable.
    if re.search(r"\b(onintr|breaksw|endsw|endif)\b", text):
        return "csh"
    if "$status" in text:
        return "fish"
    return "sh"


def man_snippets():
    """(kind, text) of each literal display of the man page, unescaped."""
    with open(os.path.join(SOURCE, "src", "murv.1")) as f:
        blocks = re.findall(r"^\.Bd -literal.*?\n(.*?)^\.Ed$", f.read(), re.M | re.S)
    snippets = []
    for block in blocks:
        text = "".join(unescape_roff(line) + "\n" for line in block.splitlines())
        snippets.append((kind_of(text), text))
    return snippets


def run_until_done(args, data, cwd, env):
    """Runs `args` on a file holding `data`; (status, output, what is left
    of the file), or None when it has not ended by the deadline (its
    process group is killed)."""
    stdin = file_holding(data)
    try:
        p = subprocess.Popen(args, stdin=stdin, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, cwd=cwd, env=env,
                             start_new_session=True)
        try:
            out, _ = p.communicate(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.stdout.close()
            p.wait()
            return None
        return p.returncode, out.decode("latin-1").replace("\r", ""), rest_of(stdin)
    finally:
        os.close(stdin)


def make_files(directory, files):
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(directory, name)), exist_ok=True)
        with open(os.path.join(directory, name), "w") as f:
            f.write(text)


def last_line(output):
    lines = output.rstrip("\n").split("\n")
    return lines[-1]


def not_found(tool):
    """That `tool` is missing, with the Debian package that
    tests/install-tools.sh installs it from."""
    packages = [p for _, p, commands in install_table() if tool in commands]
    return "%s not found%s" % (tool, " (Debian: %s)" % " ".join(packages) if packages else "")


def shell_missing(kind):
    """Why the snippets of `kind` cannot run here, or None."""
    shell = SHELLS[kind][0]
    return None if shutil.which(shell) else "%s snippets not run: %s" % (kind, not_found(shell))


def shell_env():
    # Without the flags of a `make` that runs this suite, whose jobserver
    # the `make demo` run here could not reach.
    env = dict(os.environ, TERM="dumb",
               PATH=os.path.dirname(MURV) + os.pathsep + os.environ["PATH"])
    for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL"):
        env.pop(name, None)
    return env


# `make demo` for the build under test, without building it again.
MAKE_DEMO = ["make", "-s", "--no-print-directory", "-C", SOURCE, "-o", "all", "demo",
             "BUILD=" + os.path.dirname(MURV)]


WINE_ENV = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                WINEPREFIX=os.path.join(WINDOWS_BUILD, "wineprefix"))


def wine_missing():
    """Why the batch files cannot run under wine here, or None."""
    for tool in ("wine", "wineserver"):
        if not shutil.which(tool):
            return not_found(tool)
    if not os.path.exists(MURV_EXE):
        return "%s not built (the windows suite builds it)" % MURV_EXE
    return None


def setUpModule():
    # One wineserver for every run, and wine's own helper programs started
    # once with nowhere to write: started by a run, they would hold its
    # output open after it ends. A server already running is used as it is;
    # one started here is stopped even when what follows fails.
    if wine_missing():
        return
    fixed_address_layout()
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL, env=WINE_ENV)
    if subprocess.run(["wineserver", "-p"], **quiet).returncode == 0:
        unittest.addModuleCleanup(stop_wineserver)
    subprocess.run(["wine", "cmd", "/c", "exit"], **quiet)


def stop_wineserver():
    # Gone before the end, so that the next suite's server can start.
    subprocess.run(["wineserver", "-k"], env=WINE_ENV)
    subprocess.run(["wineserver", "-w"], env=WINE_ENV)


def wine_or_skip(case):
    """The environment for wine with the windows suite's prefix; skips
    `case` when wine or murv.exe is missing."""
    missing = wine_missing()
    if missing:
        case.skipTest("batch files not run: " + missing)
    return WINE_ENV


def loops_without_a_way_out(text):
    """The `goto`s of a batch file that jump back with no count that ends
    them: each must be `if not "%V%"=="..." goto LABEL`, with V cleared
    before the label and grown between the label and the goto."""
    lines = [l.strip() for l in text.splitlines()]
    labels = {l[1:].lower(): i for i, l in enumerate(lines) if l.startswith(":")}
    faults = []
    for i, line in enumerate(lines):
        m = re.search(r"\bgoto\s+:?(\S+)\s*$", line, re.I)
        if not m or labels.get(m.group(1).lower(), len(lines)) > i:
            continue
        at = labels[m.group(1).lower()]
        count = re.match(r'if\s+not\s+"%(\w+)%"\s*==\s*"[^"]+"\s+goto\b', line, re.I)
        v = count and re.escape(count.group(1))
        cleared = count and any(re.fullmatch(r"set\s+%s=" % v, l, re.I)
                                for l in lines[:at])
        grown = count and any(re.fullmatch(r"set\s+%s=%%%s%%\S+" % (v, v), l, re.I)
                              for l in lines[at:i])
        if not (cleared and grown):
            faults.append(line)
    return faults


class Snippets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.snippets = [("README.md", kind, text) for kind, text in readme_snippets()]
        cls.snippets += [("HACKING.md", kind, text) for kind, text in readme_snippets(guide())]
        cls.snippets += [("murv.1", kind, text) for kind, text in man_snippets()]

    def runs_for(self, kind, text):
        return [r for r in SNIPPET_RUNS if r[0] == kind and r[1] in text]

    def pane_runs_for(self, kind, text):
        return [r for r in PANE_RUNS if kind == "sh" and r[0] in text]

    def runs_of(self, kind):
        """(document, snippet, row) for each run of the snippets of `kind`."""
        return [(doc, text, row) for doc, k, text in self.snippets if k == kind
                for row in self.runs_for(kind, text)]

    def test_every_snippet_has_a_row_and_every_row_a_snippet(self):
        for doc in ("README.md", "murv.1"):
            self.assertIn("sh", [k for d, k, _ in self.snippets if d == doc],
                          "no shell snippet found in %s" % doc)
        for doc, kind, text in self.snippets:
            self.assertIn(kind, list(SHELLS) + ["bat", "powershell", "text"],
                          "%s: a %s block" % (doc, kind))
            self.assertEqual(kind_of(text), kind, "%s: a %s block reads as %s:\n%s"
                             % (doc, kind, kind_of(text), text))
            # The usage text is checked on its own, and PowerShell is not run.
            if kind not in ("powershell", "text"):
                self.assertTrue(self.runs_for(kind, text) or self.pane_runs_for(kind, text),
                                "%s: no row for this snippet:\n%s" % (doc, text))
        for row in SNIPPET_RUNS:
            self.assertTrue(any(k == row[0] and row[1] in t for _, k, t in self.snippets),
                            "no snippet for the row %s" % (row,))
        for row in PANE_RUNS:
            self.assertTrue(any(d == "murv.1" and k == "sh" and row[0] in t
                                for d, k, t in self.snippets),
                            "no snippet in murv.1 for the row %s" % row[0])

    def test_shell_snippets_end(self):
        with tempfile.TemporaryDirectory() as cwd:
            # The first example runs murv from the source folder.
            os.symlink(os.path.dirname(MURV), os.path.join(cwd, "build"))
            snippet = os.path.join(cwd, "snippet")
            # fish makes its folders for settings and data even when it
            # reads none: here, not in the user's home.
            env = dict(shell_env(), HOME=cwd, XDG_CONFIG_HOME=cwd, XDG_DATA_HOME=cwd,
                       XDG_CACHE_HOME=cwd)
            for kind in SHELLS:
                with self.subTest(kind=kind):
                    if shell_missing(kind):
                        self.skipTest(shell_missing(kind))
                    for doc, text, (_, _, data, status, last) in self.runs_of(kind):
                        with self.subTest(doc=doc, snippet=text.split("\n")[0], input=data):
                            with open(snippet, "w") as f:
                                f.write(text)
                            got = run_until_done(SHELLS[kind] + [snippet], data, cwd, env)
                            self.assertIsNotNone(got, "did not end:\n" + text)
                            self.assertEqual(got[0], status, got[1][-300:])
                            self.assertTrue(last_line(got[1]).endswith(last), got[1][-300:])

    def test_usage_text_shown_as_murv_prints_it(self):
        printed = subprocess.run([MURV], capture_output=True, check=True).stdout.decode()
        shown = [(d, t) for d, k, t in self.snippets if k == "text"]
        self.assertEqual(shown, [("murv.1", printed)], "the usage text, once, in murv.1")
        # mandoc keeps the blanks where its output can hold them (a terminal
        # shows none at a line's end), each line of the display indented by
        # a tab in markdown.
        if shutil.which("mandoc") is None:
            self.skipTest(not_found("mandoc"))
        rendered = subprocess.run(["mandoc", "-Tmarkdown", os.path.join(SOURCE, "src", "murv.1")],
                                  capture_output=True, text=True, check=True).stdout
        shown = "".join("\t" + line + "\n" for line in printed.splitlines())
        at = rendered.find("\tUsage:")
        self.assertTrue(shown in rendered, "mandoc -Tmarkdown shows:\n" + rendered[at:at + 200])

    def test_inline_commands(self):
        inline = {"README.md": readme_inline_code(), "murv.1": man_inline_code()}
        for command, files, data, statuses, output, left, docs in INLINE_RUNS:
            with self.subTest(command=command):
                for doc in docs:
                    self.assertIn(command, inline[doc], "not in %s as written" % doc)
                with tempfile.TemporaryDirectory() as cwd:
                    make_files(cwd, files)
                    noted = os.path.join(cwd, "statuses")
                    make_files(cwd, {"bin/murv": '#!/bin/sh\n"$REAL_MURV" "$@"\ns=$?\n'
                                                 'echo $s >> "$NOTED"\nexit $s\n'})
                    os.chmod(os.path.join(cwd, "bin", "murv"), 0o755)
                    env = dict(shell_env(), REAL_MURV=MURV, NOTED=noted,
                               PATH=os.path.join(cwd, "bin") + os.pathsep + os.environ["PATH"])
                    got = run_until_done(["sh", "-c", command], data, cwd, env)
                    self.assertIsNotNone(got, "did not end")
                    with open(noted) as f:
                        self.assertEqual([int(n) for n in f.read().split()], statuses)
                    self.assertEqual(got[1:], (output, left))

    def test_bytes_written_as_the_man_page_gives_them(self):
        code = man_sent_bytes()
        for command, written in SENT:
            with self.subTest(command=command):
                self.assertIn(written, code, "not in murv.1 as written")
                got = subprocess.run(["sh", "-c", command], env=shell_env(),
                                     stdin=subprocess.DEVNULL, capture_output=True)
                self.assertEqual(got.stdout.decode("latin-1"), written.replace("ESC ", "\x1b"))

    def test_powershell_snippets_do_not_loop(self):
        # No PowerShell here to run them: a loop would go unchecked.
        for doc, kind, text in self.snippets:
            if kind == "powershell":
                self.assertIsNone(re.search(r"\b(while|for|foreach|do|until)\b", text),
                                  "%s: a PowerShell loop this test cannot run:\n%s"
                                  % (doc, text))

    def test_batch_loops_have_a_counted_way_out(self):
        batch = [(doc, text) for doc, kind, text in self.snippets if kind == "bat"]
        with open(os.path.join(SOURCE, "examples", "menu.bat")) as f:
            batch.append(("menu.bat", f.read()))
        for doc, text in batch:
            with self.subTest(doc=doc, snippet=text.split("\n")[0]):
                self.assertEqual(loops_without_a_way_out(text), [])

    def test_batch_snippets_under_wine(self):
        env = wine_or_skip(self)
        with tempfile.TemporaryDirectory() as cwd:
            shutil.copy(MURV_EXE, cwd)
            for doc, text, (_, _, data, _, last) in self.runs_of("bat"):
                with self.subTest(doc=doc, snippet=text.split("\n")[0], input=data):
                    with open(os.path.join(cwd, "snippet.bat"), "w", newline="\r\n") as f:
                        f.write(text)
                    got = run_until_done(["wine", "cmd", "/c", "snippet.bat"],
                                         data, cwd, env)
                    self.assertIsNotNone(got, "did not end:\n" + text)
                    self.assertTrue(last_line(got[1]).endswith(last), got[1][-300:])

    def test_batch_lines_under_wine(self):
        man = man_inline_code()
        for line, files, data, status in BATCH_LINE_RUNS:
            with self.subTest(line=line):
                self.assertIn(line, man, "not in murv.1 as written")
                env = wine_or_skip(self)
                with tempfile.TemporaryDirectory() as cwd:
                    shutil.copy(MURV_EXE, cwd)
                    make_files(cwd, files)
                    with open(os.path.join(cwd, "line.bat"), "w", newline="\r\n") as f:
                        f.write("@echo off\n%s\necho status %%errorlevel%%\n" % line)
                    got = run_until_done(["wine", "cmd", "/c", "line.bat"], data, cwd, env)
                    self.assertIsNotNone(got, "did not end")
                    self.assertEqual(last_line(got[1]), "\x1b[5;10fstatus %d" % status)


class Layout(unittest.TestCase):
    def test_layout_names_every_file_and_only_files_there(self):
        text = guide()
        layout = text[text.index("## Layout"):]
        layout = layout[:layout.find("\n## ", 1) % (len(layout) + 1)]
        names = [n for n in re.findall(r"`([^`]+)`", layout) if "." in n or "/" in n]
        for name in names:
            with self.subTest(name=name):
                self.assertTrue(any(glob.glob(os.path.join(SOURCE, d, name))
                                    for d in ("", "src")), "no such file")
        self.assertEqual(sorted({p.split("/")[1] for p in files_under("src")} - set(names)), [],
                         "files of src/ that the Layout does not name")
        # Every file of tests/ is named, or lies under a folder below it or
        # matches a pattern that is; the fuzz seeds go by their folder.
        tests = files_under("tests")
        def named(f, n):
            if n.endswith("/"):
                return n.count("/") > 2 and f.startswith(n)
            return fnmatch.fnmatch(f, n) if "*" in n else f == n
        unnamed = [f for f in tests if not any(named(f, n) for n in names)]
        self.assertEqual(unnamed, [], "files of tests/ that the Layout does not name")
        # And every file of the other folders, and each file at the top that
        # is the build's or the code's.
        others = files_under(*OTHER_FOLDERS) + [".clang-format"]
        unnamed = [f for f in others if not any(named(f, n) for n in names)]
        self.assertEqual(unnamed, [], "files that the Layout does not name")


# A source tree as a checkout holds it, and as an unpacked archive does,
# alone or inside another checkout, beside what no walk may read: links to
# a device and out of the tree, FIFOs, build folders of any name and wine
# prefixes, whose dosdevices/com1 blocks its reader. (kind, where the tree
# lies, the files of it that are read.)
TREES = [
    ("checkout", "murv", ["README.md", "src/main.cc", "tests/run.sh"]),
    ("archive", "murv", ["README.md", "notes.txt", "src/main.cc", "tests/run.sh"]),
    ("archive", "checkout/murv", ["README.md", "notes.txt", "src/main.cc", "tests/run.sh"]),
]


def git_in(top, *args):
    subprocess.run(["git", "-C", top, "-c", "user.name=murv", "-c", "user.email=murv@example.org"]
                   + list(args), check=True, capture_output=True)


def make_tree(top, kind):
    """The tree of a row of TREES at `top`, of `kind`."""
    make_files(top, {"README.md": "", "notes.txt": "", "src/main.cc": "", "tests/run.sh": "",
                     "tests/pipe": "", "docs/menu.svg": ""})
    outside = os.path.join(os.path.dirname(top), "outside")
    make_files(outside, {"main.cc": "", "menu.svg": ""})
    os.symlink("/dev/ttyS0", os.path.join(top, "tests", "serial"))
    os.symlink(os.path.join(outside, "main.cc"), os.path.join(top, "src", "outside.cc"))
    if kind == "checkout":
        git_in(top, "init", "-q")
        git_in(top, "add", "README.md", "src", "tests", "docs")
        git_in(top, "commit", "-q", "-m", "tree")
    # What was committed as a file and a folder, now a FIFO and a link.
    os.remove(os.path.join(top, "tests", "pipe"))
    os.mkfifo(os.path.join(top, "tests", "pipe"))
    shutil.rmtree(os.path.join(top, "docs"))
    os.symlink(outside, os.path.join(top, "docs"))
    for build in ("out", "tmp/t"):
        make_files(os.path.join(top, build), {"CMakeCache.txt": "", "murv": ""})
        os.mkfifo(os.path.join(top, build, "fifo"))
    for prefix in ("out/wineprefix", "wineprefix"):
        make_files(os.path.join(top, prefix), {"system.reg": "", "drive_c/windows/win.ini": ""})
        os.mkdir(os.path.join(top, prefix, "dosdevices"))
        os.symlink("/dev/ttyS0", os.path.join(top, prefix, "dosdevices", "com1"))


class SourceTree(unittest.TestCase):
    def test_walks_read_the_tree_s_regular_files_alone(self):
        for kind, where, read in TREES:
            with self.subTest(kind=kind, where=where), tempfile.TemporaryDirectory() as d:
                if kind == "checkout" or "/" in where:
                    if not shutil.which("git"):
                        self.skipTest("git not found")
                if "/" in where:
                    make_files(d, {"checkout/README.md": ""})
                    git_in(os.path.join(d, "checkout"), "init", "-q")
                    git_in(os.path.join(d, "checkout"), "add", "README.md")
                    git_in(os.path.join(d, "checkout"), "commit", "-q", "-m", "around")
                make_tree(os.path.join(d, where), kind)
                self.assertEqual(source_files(os.path.join(d, where)), read)


def cmake_files():
    """The text of each CMake file of the build, by its path."""
    paths = ["CMakeLists.txt", os.path.join("tests", "CMakeLists.txt")]
    paths += [p for p in files_under("cmake", "packaging") if p.endswith(".cmake")]
    texts = {}
    for path in paths:
        with open(os.path.join(SOURCE, path)) as f:
            # Without comments, which may name a variable in passing.
            texts[path] = re.sub(r"#.*", "", f.read())
    return texts


def cmake_variables():
    """The variables that the build lets a user set: its option()s, its
    cache variables (set(... CACHE ...), find_program's), CTest's
    BUILD_TESTING, and those a toolchain file sets for it (MURV_...)."""
    found = set()
    for path, text in cmake_files().items():
        found.update(re.findall(r"\boption\(\s*(\w+)", text, re.I))
        found.update(re.findall(r"\bset\(\s*(\w+)\s[^)]*\bCACHE\b", text, re.I))
        found.update(re.findall(r"\bfind_program\(\s*(\w+)", text, re.I))
        if re.search(r"\binclude\(\s*CTest\s*\)", text, re.I):
            found.add("BUILD_TESTING")
        if path.startswith("cmake"):
            found.update(re.findall(r"\bset\(\s*(MURV_\w+)", text))
    return found


class Options(unittest.TestCase):
    def options_table(self):
        text = guide()
        at = text.index("Every option and cache variable the build defines")
        rows = re.match(r"[^\n]*\n\n((?:\|.*\n)+)", text[at:]).group(1).splitlines()[2:]
        return [n for row in rows for n in re.findall(r"`(\w+)`", row.split("|")[1])]

    def test_every_variable_of_the_build_in_the_guide_table(self):
        table = self.options_table()
        self.assertEqual(sorted(cmake_variables() - set(table)), [],
                         "defined by the build, missing from HACKING.md's table")
        # And no row for a variable that neither the build nor the Makefile
        # has any more.
        with open(os.path.join(SOURCE, "Makefile")) as f:
            build = "".join(cmake_files().values()) + f.read()
        self.assertEqual([n for n in table if not re.search(r"(?:\b|(?<=-D))%s\b" % n, build)], [],
                         "in HACKING.md's table, nowhere in the build")


def man_text():
    """The man page's text, roughly: without its comments, macro names and
    escapes, its name where `Nm` stands."""
    lines = []
    for line in read_source("src/murv.1").splitlines():
        if line.startswith('.\\"'):
            continue
        if line.startswith("."):
            line = " ".join("murv" if w == "Nm" else w for w in line[1:].split()
                            if w == "Nm" or not re.fullmatch(r"[A-Z][a-z]", w))
        lines.append(re.sub(r"\\(\(..|.)", " ", line))
    return "\n".join(lines)


def words_of(text):
    return re.findall(r"[a-z0-9]+", text.lower())


def sentences_of(text):
    """The words of each sentence of `text` of four words or more."""
    sentences = [words_of(s) for s in re.split(r"[.:;?!](?:\s|$)", text)]
    return {" ".join(s) for s in sentences if len(s) >= 4}


def shared_runs(a, b, n):
    """Each longest run of at least `n` words of the list `a` that stands in
    the list `b` too."""
    at = {}
    for i in range(len(b) - n + 1):
        at.setdefault(tuple(b[i:i + n]), []).append(i)
    runs, i = [], 0
    while i <= len(a) - n:
        starts = at.get(tuple(a[i:i + n]))
        if not starts:
            i += 1
            continue
        end = i + n
        for k in starts:
            j = i + n
            while j < len(a) and k + j - i < len(b) and a[j] == b[k + j - i]:
                j += 1
            end = max(end, j)
        runs.append(" ".join(a[i:end]))
        i = end
    return runs


# The README at most this long, in lines; and no run of this many words in
# two of the README, the man page and the guide: each says a thing once.
README_LINES = 120
SHARED_WORDS = 7


class SaidOnce(unittest.TestCase):
    def test_readme_is_short(self):
        self.assertLessEqual(len(readme().splitlines()), README_LINES)

    def test_no_document_says_what_another_says(self):
        docs = {"README.md": readme(), "murv.1": man_text(), "HACKING.md": guide()}
        for one, other in (("README.md", "murv.1"), ("README.md", "HACKING.md"),
                           ("HACKING.md", "murv.1")):
            with self.subTest(docs=(one, other)):
                a, b = docs[one], docs[other]
                self.assertEqual(shared_runs(words_of(a), words_of(b), SHARED_WORDS), [],
                                 "in %s and in %s" % (one, other))
                self.assertEqual(sorted(sentences_of(a) & sentences_of(b)), [],
                                 "in %s and in %s" % (one, other))


def midnight_of_epoch(text):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(int(text)))


def day(text, form):
    return time.strftime("%Y-%m-%d", time.strptime(text, form))


# Where a release's day stands, written by hand: (the file, the pattern of
# the day there, how to read it). The first is the release's own day, in
# the changelog's top entry, which the others must give; the man page's
# .Dd is the day the page last changed, checked apart.
RELEASE_DAY = [
    ("packaging/changelog.in", r"^ -- .*?  \w+, (\d+ \w+ \d{4})", lambda d: day(d, "%d %b %Y")),
]
# Where the first release's day stands, at 00:00 UTC, the time stamps' last
# fallback, which no later release changes: (the file, the pattern, how to
# read it).
FIRST_RELEASE_DAY = [
    ("packaging/source-date.cmake", r"set\(epoch (\d+)\)", midnight_of_epoch),
    ("packaging/source-date.cmake", r"set\(epoch \d+\) # (\S+ \S+) UTC", lambda d: d + ":00"),
    ("tests/builds/packages/times.sh", r"^no git checkout\|(\d+)$", midnight_of_epoch),
]


def files_naming(days):
    """The files of the source tree that write one of the days `days`
    (YYYY-MM-DD) in one of the ways the tree writes a day."""
    forms = ("%Y-%m-%d", "%b %d %Y", "%d %b %Y", "%B %d, %Y")
    spelled = set()
    for d in days:
        when = time.strptime(d, "%Y-%m-%d")
        spelled.update(time.strftime(f, when) for f in forms)
        spelled.add(str(calendar.timegm(when)))
    pattern = re.compile("|".join(r"(?<!\w)%s(?!\w)" % re.escape(s) for s in spelled))
    for path in files_under():
        with open(os.path.join(SOURCE, path), "rb") as f:
            if pattern.search(f.read().decode("latin-1")):
                yield path


def release_section():
    text = guide()
    at = text.index("## Making a release")
    return text[at:text.index("\n## ", at + 1)]


def in_git():
    """Why the page's history cannot be read here, or None."""
    # A source archive has its own tree and no history, even unpacked in a
    # checkout.
    if not os.path.exists(os.path.join(SOURCE, ".git")):
        return NOT_FOR_THIS_BUILD + "a source archive keeps no history of the page"
    if shutil.which("git") is None:
        return "git not found"
    git = ["git", "-C", SOURCE]
    if subprocess.run(git + ["rev-parse", "--is-shallow-repository"], capture_output=True,
                      text=True).stdout.strip() != "false":
        return "not a whole git checkout"
    if subprocess.run(git + ["diff", "--quiet", "HEAD", "--", "src/murv.1"]).returncode:
        return "src/murv.1 changed since the last commit"
    return None


def platform_table(name):
    """The rows of platforms/NAME.txt, each a list of its fields."""
    return [line.split() for line in read_source("platforms/%s.txt" % name).splitlines()
            if line[:1].isalpha()]


def install_table():
    """(group, package, the commands of it that the suites look for) of
    each row of tests/install-tools.sh's table, and of the cross compilers
    and qemu's commands that it adds for platforms/linux.txt."""
    body = re.search(r"<<'END'\n(.*?)^END$", read_source("tests/install-tools.sh"),
                     re.M | re.S).group(1)
    rows = [(g.strip(), p.strip(), c.split()) for g, p, c in
            (line.split("|") for line in body.splitlines())]
    linux = platform_table("linux")
    rows = [(g, p, ["qemu-" + r[3] for r in linux] if p == "qemu-user" else c)
            for g, p, c in rows]
    return rows + [("platforms", "g++-" + t, [t + "-g++", t + "-readelf", t + "-strip"])
                   for t in cross_triples()]


def cross_triples():
    """GNU's triple of each cross build of the suites."""
    return [row[1] for row in platform_table("linux")]


def expanded(word):
    """A tool or package named with a cross build's triple, or with the
    processor of murv.exe, for each of them; a name with any other
    variable, none."""
    word = word.strip('"')
    if "$triple" in word:
        return [word.replace("$triple", t) for t in cross_triples()]
    if "$arch" in word:
        return [word.replace("$arch", row[1]) for row in platform_table("windows")
                if row[2] == "gcc"]
    return [] if "$" in word else [word]


def test_scripts():
    """(path, text) of each shell and Python file of the suites."""
    return [(path, read_source(path)) for path in files_under("tests")
            if path.endswith((".sh", ".py")) and os.path.basename(path) != "docs_test.py"]


def looked_for():
    """Each tool that a suite looks for by name before it runs it, with
    the file that does: the shell scripts' `need` and `for tool in`
    lists, `command -v` and with_tool.sh's, the Python suites' shutil.which
    and TOOLS, and the shells of this suite's tables."""
    tools = {}
    for path, text in test_scripts():
        text = text.replace("\\\n", " ")
        words = []
        for found in re.findall(r"^\s*need ([^#\n]+)$", text, re.M):
            words += found.split()
        for found in re.findall(r"\bfor tool in ([^;\n]+); do", text):
            words += found.split()
        words += re.findall(r"command -v (\S+?) *[>)]", text)
        for found in re.findall(r'with_tool\.sh" (?:-s "[^"]*" )?"([^"]*)"', text):
            words += found.split()
        words += re.findall(r"which\(\"([^\"]+)\"\)", text)
        for found in re.findall(r"^TOOLS = \(([^)]*)\)", text, re.M):
            words += re.findall(r'"([^"]+)"', found)
        for found in re.findall(r"\bfor tool in \(([^)]*)\)", text):
            words += re.findall(r'"([^"]+)"', found)
        for word in words:
            for tool in expanded(word):
                tools.setdefault(tool, path)
    for shell in [s[0] for s in SHELLS.values()] + [s.split()[0] for s, _, _ in INTERRUPTED]:
        tools.setdefault(shell, "tests/suites/docs_test.py")
    return tools


def hinted():
    """The Debian packages that the suites' skips name ("Debian: ..."),
    with the file that names each."""
    packages = {}
    for path, text in test_scripts():
        for hint in re.findall(r"Debian: ([^)\"]*)|packages=\"([^\"]*)\"", text):
            hint = " ".join(hint)
            hint = hint.split("apt-get install")[-1]
            for word in hint.replace(";", " ").split():
                if not word.startswith(("dpkg", "--", "i386", "apt-get", "update")):
                    for package in expanded(word):
                        packages.setdefault(package, path)
    return packages


# What a bare Debian has, of the tools the suites look for: its required
# packages (dash, coreutils, util-linux, dpkg, apt, libc-bin, bash), and
# their commands.
BASE_PACKAGES = {"dash", "coreutils", "util-linux", "dpkg", "apt", "libc-bin", "bash"}
BASE_TOOLS = {"sh", "bash", "dash", "env", "sleep", "touch", "stty", "tar", "gzip", "setarch",
              "dpkg-deb", "localedef", "locale", "realpath", "unshare", "mount", "dpkg",
              "apt-get"}
# Looked for, and given by no Debian package: murv itself, installed by
# the package test, and the name that other systems give wine's 32-bit
# loader (Debian's wine32 has /usr/lib/wine/wine).
NOT_PACKAGED = {"murv", "wine32"}


class Tools(unittest.TestCase):
    """The README's install line, tests/install-tools.sh's table and the
    tools the suites look for and name in their skips agree."""

    def test_readme_line_installs_the_readme_group(self):
        lines = [l for l in readme_command_lines() if "apt-get install" in l]
        self.assertEqual(len(lines), 1, "the README's install lines: %s" % lines)
        self.assertIn("apt-get install -y ", lines[0], "apt would stop at a question")
        named = lines[0].split("apt-get install -y ")[1].split()
        group = [p for g, p, _ in install_table() if g == "readme"]
        self.assertEqual(sorted(named), sorted(group),
                         "the README's line against tests/install-tools.sh's group readme")

    def test_every_tool_looked_for_is_installed(self):
        given = {c for _, _, commands in install_table() for c in commands}
        given |= BASE_TOOLS | NOT_PACKAGED
        self.assertEqual({t: p for t, p in looked_for().items() if t not in given}, {},
                         "looked for by a suite, given by no package of tests/install-tools.sh")

    def test_every_package_named_is_installed_and_every_installed_one_named(self):
        table = {p for _, p, _ in install_table()}
        tests = guide()[guide().index("## Tests"):]
        tests = tests[:tests.index("\n## ", 1)]
        named_in_guide = {w for span in re.findall(r"`([^`]+)`", tests) for w in span.split()}
        needs_column = {w for row in re.findall(r"^\|.*\|(.*)\|$", tests, re.M)
                        for span in re.findall(r"`([^`]+)`", row) for w in span.split()}
        hints = hinted()
        self.assertEqual({p: f for p, f in hints.items() if p not in table | BASE_PACKAGES}, {},
                         "named in a suite's skip, not installed by tests/install-tools.sh")
        # The column's commands to run first are not packages.
        needs_column -= {"dpkg", "--add-architecture", "i386", "apt-get", "update"}
        self.assertEqual(sorted(p for p in needs_column if p not in table), [],
                         "in HACKING.md's table of suites, not in tests/install-tools.sh")
        readme_line = [l for l in readme_command_lines() if "apt-get install" in l]
        named = set(hints) | named_in_guide | set(" ".join(readme_line).split())
        self.assertEqual(sorted(table - named), [],
                         "installed by tests/install-tools.sh, named by no suite, guide or README")


def markdown_rows(text, heading):
    """The cells of each row of the first table after `heading` in `text`."""
    at = text.index(heading)
    rows = re.match(r"(?:(?:[^|\n][^\n]*)?\n)*((?:\|.*\n)+)", text[at:]).group(1).splitlines()[2:]
    return [[cell.strip() for cell in row.strip("|").split("|")] for row in rows]


class Platforms(unittest.TestCase):
    """The README's and the guide's tables of platforms against the tables
    of platforms/ that the build and the suites read."""

    def linux(self, build):
        return [row[0] for row in platform_table("linux") if row[2] == build]

    def test_readme_linux_rows(self):
        rows = {row[1].split(",")[0]: row for row in markdown_rows(readme(), "## Platforms")
                if row[0].startswith("Linux ")}
        named = {build: row[0].removeprefix("Linux ").split(", ")
                 for build, row in rows.items()}
        self.assertEqual(named, {"Linux system calls": ["x86_64"] + self.linux("syscalls"),
                                 "the C library": self.linux("libc")})
        fedora = re.search(r"Fedora's architectures \(([^)]*)\)", readme()).group(1)
        self.assertEqual(sorted(fedora.split(", ")),
                         sorted(["x86_64"] + [r[0] for r in platform_table("linux") if r[4] != "-"]))

    def test_guide_cross_builds_table(self):
        rows = markdown_rows(guide(), "## Cross builds")[1:]
        got = [(r[0].split(",")[0], r[1], r[2], r[3]) for r in rows]
        want = [(name, "Linux system calls" if build == "syscalls" else "the C library, static",
                 "`g++-%s`" % triple, "`make %s`" % name)
                for name, triple, build, _, _ in platform_table("linux")]
        self.assertEqual(got, want, "HACKING.md's Cross builds against platforms/linux.txt")

    def test_windows_builds(self):
        targets = [row[0] for row in platform_table("windows")]
        readme_targets = {m for row in markdown_rows(readme(), "## Platforms")
                          if row[0].startswith("Windows")
                          for m in re.findall(r"`make ([\w-]+)`", row[2])}
        self.assertEqual(readme_targets, set(targets))
        for target, zip_name in ((row[0], row[4]) for row in platform_table("windows")):
            with self.subTest(target=target):
                zip_path = "`build-%s/murv-VERSION-%s.zip`" % (target, zip_name)
                self.assertTrue(zip_path in guide(), "HACKING.md names no " + zip_path)


class OnePlace(unittest.TestCase):
    def version(self):
        return re.search(r"^project\(murv VERSION (\S+)", read_source("CMakeLists.txt"),
                         re.M).group(1)

    def test_footer_names_the_version_of_the_build(self):
        os_line = re.search(r"^\.Os.*", read_source("src/murv.1"), re.M).group(0)
        self.assertEqual(os_line, ".Os murv " + self.version())

    def test_version_written_nowhere_else(self):
        # The footer aside, the docs and packaging files say VERSION or take
        # it from project().
        version = re.escape(self.version())
        for path in ["README.md", "HACKING.md", "src/murv.1"] + [
                p for p in files_under("packaging") if p.count("/") == 1]:
            with self.subTest(path=path):
                lines = [line for line in read_source(path).splitlines()
                         if re.search(r"(?<![\w.])%s(?!\w)" % version, line)
                         and not line.startswith(".Os ")]
                self.assertEqual(lines, [])

    def test_release_days_agree(self):
        found = {}
        for rows in (RELEASE_DAY, FIRST_RELEASE_DAY):
            for path, pattern, read in rows:
                m = re.search(pattern, read_source(path), re.M)
                self.assertIsNotNone(m, "no day in %s" % path)
                found.setdefault(id(rows), []).append((path, read(m.group(1))))
        top, first = found[id(RELEASE_DAY)], found[id(FIRST_RELEASE_DAY)]
        self.assertEqual({d for _, d in top}, {top[0][1]}, top)
        # The changelog's oldest entry is the first release.
        oldest = re.findall(r"^ -- .*?  \w+, (\d+ \w+ \d{4})", read_source(RELEASE_DAY[0][0]),
                            re.M)[-1]
        self.assertEqual({d for _, d in first}, {day(oldest, "%d %b %Y") + " 00:00:00"}, first)
        # No other file holds either day, and the guide names every one that
        # does; the man page may have changed on the day of a release.
        paths = {p for rows in (RELEASE_DAY, FIRST_RELEASE_DAY) for p, _, _ in rows}
        for path in sorted(paths):
            self.assertIn("`%s`" % path, release_section())
        days = {top[0][1], first[0][1][:10]}
        self.assertEqual(sorted(set(files_naming(days)) - paths - {"src/murv.1"}), [],
                         "files that hold a release's day")

    def test_page_dated_the_day_it_last_changed(self):
        why = in_git()
        if why:
            self.skipTest(why)
        changed = subprocess.run(["git", "-C", SOURCE, "log", "-1", "--format=%ad",
                                  "--date=format-local:%Y-%m-%d", "--", "src/murv.1"],
                                 env=dict(os.environ, TZ="UTC"), capture_output=True, text=True,
                                 check=True).stdout.strip()
        dd = re.search(r"^\.Dd (.*)", read_source("src/murv.1"), re.M).group(1)
        self.assertEqual(day(dd, "%B %d, %Y"), changed)


class Panes(PaneCase):
    """The snippets that redirect murv to the terminal, and `make demo`
    stopped by Ctrl-C, in a tmux pane of their own."""

    def setUp(self):
        if shutil.which("tmux") is None:
            self.skipTest(not_found("tmux"))
        super().setUp()

    def screen_top(self):
        return tmux("capture-pane", "-p").split("\n")[0]

    def test_snippets_answered_at_the_terminal(self):
        # Their questions stand on the first line of a cleared screen.
        if shutil.which("clear") is None:
            self.skipTest(not_found("clear"))
        snippets = [(doc, text) for doc, kind, text in
                    [("README.md", k, t) for k, t in readme_snippets()] +
                    [("murv.1", k, t) for k, t in man_snippets()] if kind == "sh"]
        runs = [(doc, text, row) for doc, text in snippets for row in PANE_RUNS
                if row[0] in text]
        for doc, text, (_, made, answers, written) in runs:
            with self.subTest(doc=doc, snippet=text.split("\n")[0]):
                try:
                    make_files(self.dir, made)
                    self.start("PATH=%s:$PATH\n%s\ntouch done" % (
                        shlex.quote(os.path.dirname(MURV)), text))
                    asked = []
                    done = os.path.join(self.dir, "done")
                    # The question on the screen, once murv has placed the
                    # cursor at its field.
                    def question():
                        top = self.screen_top()
                        return self.cursor() == (1, 0) and next(
                            (q for q in answers if q in top and q not in asked), None)
                    while len(asked) < len(answers):
                        if not wait_for(lambda: question() or os.path.exists(done)):
                            break
                        q = question()
                        if not q:
                            break
                        asked.append(q)
                        tmux("send-keys", "-l", answers[q])
                        tmux("send-keys", "Enter")
                    self.assertEqual(sorted(asked), sorted(answers), "questions asked")
                    self.assertTrue(wait_for(lambda: os.path.exists(done)), "did not end")
                    for name, lines in written.items():
                        with open(os.path.join(self.dir, name)) as f:
                            self.assertEqual(sorted(f.read().split("\n")[:-1]), sorted(lines),
                                             name)
                    for name in os.listdir(self.dir):
                        with open(os.path.join(self.dir, name), "rb") as f:
                            self.assertNotIn(b"\x1b", f.read(), name)
                finally:
                    self.tearDown()
                    self.setUp()

    def test_status_of_ctrl_c_at_each_shell_prompt(self):
        # Typed at the prompt, with the status written after murv on the
        # same line: Ctrl-C stops the rest of that line, and the next line
        # reads the status.
        for shell, variable, status in INTERRUPTED:
            with self.subTest(shell=shell.split()[0]), self.fresh_pane():
                if shutil.which(shell.split()[0]) is None:
                    self.skipTest(not_found(shell.split()[0]))
                mark = "mark%d" % time.monotonic_ns()
                # No start-up file of the user's, and no history left behind.
                tmux("new-session", "-d", "-x", "80", "-y", "24", "env -u ENV HOME=%s "
                     "XDG_CONFIG_HOME=%s XDG_DATA_HOME=%s XDG_CACHE_HOME=%s PS1='$ ' %s"
                     % ((shlex.quote(self.dir),) * 4 + (shell,)))
                type_line("cd %s" % shlex.quote(self.dir))
                type_line("%s '5;1' Y N %s; echo %s > rest" % (shlex.quote(MURV), mark, variable))
                pids = []
                self.assertTrue(wait_for(lambda: pids.extend(pgrep(mark)) or pids))
                self.assertTrue(wait_for(lambda: job_state(pids[0]) == ("S", True)),
                                "murv not waiting at the terminal: %s" % (job_state(pids[0]),))
                tmux("send-keys", "C-c")
                self.assertTrue(wait_for(lambda: not pgrep(mark)))
                type_line("echo %s > status; touch done" % variable)
                self.assertEqual(self.result("status").strip(), status)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "rest")),
                                 "the rest of the line ran")

    def test_what_a_terminal_shows(self):
        for command, shown in SHOWN:
            with self.subTest(command=command), self.fresh_pane():
                code = man_inline_code()
                self.assertIn(command, code, "not in murv.1 as written")
                self.assertIn(shown, code, "not in murv.1 as written")
                self.start("PATH=%s:$PATH\nclear\n%s </dev/null\ntouch done"
                           % (shlex.quote(os.path.dirname(MURV)), command))
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.dir, "done"))))
                self.assertEqual(self.screen_top().rstrip(), shown)

    def test_csh_snippets_stopped_by_ctrl_c(self):
        # The script goes on at its onintr label. The pane's shell traps INT
        # so that it outlives the script and notes how the script ended.
        if shell_missing("csh"):
            self.skipTest(shell_missing("csh"))
        snippets = [(doc, text) for doc, kind, text in
                    [("README.md", k, t) for k, t in readme_snippets()] +
                    [("murv.1", k, t) for k, t in man_snippets()] if kind == "csh"]
        self.assertTrue(snippets, "no csh snippet")
        for doc, text in snippets:
            with self.subTest(doc=doc), self.fresh_pane():
                row, col = (int(n) for n in re.search(r"murv '(\d+);(\d+)'", text).groups())
                with open(os.path.join(self.dir, "snippet"), "w") as f:
                    f.write(text)
                self.start("PATH=%s:$PATH\ntrap : INT\n%s snippet\necho $? > status\n"
                           "touch done" % (shlex.quote(os.path.dirname(MURV)),
                                           " ".join(SHELLS["csh"])))
                self.assertTrue(wait_for(lambda: self.cursor() == (col - 1, row - 1)),
                                "question not asked")
                tmux("send-keys", "C-c")
                self.assertEqual(self.result("status"), "1\n")
                lines = tmux("capture-pane", "-p").rstrip("\n").split("\n")
                self.assertEqual(lines[-1], "stopped")

    def test_tries_under_wine(self):
        # As a person runs them from the source folder, with the windows
        # suite's prefix.
        wine_or_skip(self)
        for command, cursor, key, last in WINE_TRIES:
            with self.subTest(command=command), self.fresh_pane():
                self.assertIn(command, readme_command_lines(), "not in the README as written")
                os.symlink(WINDOWS_BUILD, os.path.join(self.dir, "build-windows"))
                os.mkdir(os.path.join(self.dir, "examples"))
                shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"),
                            os.path.join(self.dir, "examples"))
                exports = "".join("export %s=%s\n" % (k, shlex.quote(WINE_ENV[k]))
                                  for k in ("WINEDEBUG", "WINEDLLOVERRIDES", "WINEPREFIX"))
                self.start("clear\n%s%s\ntouch done" % (exports, command))
                done = os.path.join(self.dir, "done")
                wait_for(lambda: self.cursor() == cursor or os.path.exists(done), 90)
                self.assertEqual(self.cursor(), cursor, "screen:\n" + tmux("capture-pane", "-p"))
                self.assertTrue(wait_for(pane_reads_keys_one_by_one, 90),
                                "the console reads no keys")
                # The question stands around the cursor, its field in brackets.
                line = tmux("capture-pane", "-p").split("\n")[cursor[1]]
                self.assertTrue("[" in line[:cursor[0]] and "]" in line[cursor[0]:],
                                "no question at the cursor: %r" % line)
                tmux("send-keys", "-l", key)
                tmux("send-keys", "Enter")
                self.assertTrue(wait_for(lambda: os.path.exists(done), 90), "did not end")
                screen = tmux("capture-pane", "-p").rstrip("\n").split("\n")
                self.assertEqual(screen[-1], last, "\n".join(screen))

    def test_ctrl_c_under_wine(self):
        # Typed once murv.exe has placed the cursor and wine's console reads
        # keys for it; the pane's shell traps INT so that it outlives wine.
        wine_or_skip(self)
        for command, files, (left, words, there) in WINE_CTRL_C:
            with self.subTest(command=command.split()[-2]), self.fresh_pane():
                shutil.copy(MURV_EXE, self.dir)
                if "console_mode_probe" in command:
                    build_probe("console_mode_probe", self.dir, MURV_EXE)
                make_files(self.dir, files)
                exports = "".join("export %s=%s\n" % (k, shlex.quote(WINE_ENV[k]))
                                  for k in ("WINEDEBUG", "WINEDLLOVERRIDES", "WINEPREFIX"))
                self.start("trap : INT\nclear\n%s%s\ntouch done" % (exports, command))
                self.assertTrue(wait_for(lambda: self.cursor() == (0, 4), 90),
                                "screen:\n" + tmux("capture-pane", "-p"))
                self.assertTrue(wait_for(pane_reads_keys_one_by_one, 90),
                                "the console reads no keys")
                tmux("send-keys", "C-c")
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.dir, "done")),
                                         90), "wine did not end")
                # cmd may end in the line that writes the file, having
                # made it but written nothing.
                left = os.path.join(self.dir, left)
                self.assertTrue(os.path.exists(left) or not there, "no %s" % left)
                if os.path.exists(left):
                    with open(left) as f:
                        got = f.read().split()
                    if got or there:
                        self.assertEqual(got[-len(words):], words, left)

    def test_make_demo_stopped_by_ctrl_c(self):
        # The pane's shell traps INT so that it outlives make and reports
        # how make ended: stopped, with nothing printed after it. Mostly by
        # the signal (130); GNU make 4.3 at times reaps the recipe twice,
        # says "wait: No child processes" and exits with 2.
        if shutil.which("make") is None:
            self.skipTest(not_found("make"))
        self.start("unset MAKEFLAGS MFLAGS MAKELEVEL\ntrap : INT\n%s\necho $? > status\n"
                   "touch done" % " ".join(shlex.quote(a) for a in MAKE_DEMO))
        self.assertTrue(wait_for(lambda: self.cursor() == (18, 8)), "menu not shown")
        tmux("send-keys", "C-c")
        status = self.result("status")
        screen = tmux("capture-pane", "-p")
        self.assertIn(status, ("130\n", "2\n"), screen)
        self.assertNotIn("exited with status", screen)


class DosBox(unittest.TestCase):
    def test_menu_tried_in_dosbox(self):
        # Without a window; the keys typed are put in the keyboard buffer
        # before the command's own commands run.
        if shutil.which("dosbox") is None:
            self.skipTest(not_found("dosbox"))
        helpers = [os.path.join(DOS_BUILD, n + ".com") for n in ("murv", "stuff", "cursor")]
        for path in helpers:
            if not os.path.exists(path):
                self.skipTest("%s not built (the dos suite builds it)" % path)
        command, keys, words = DOSBOX_TRY
        self.assertIn(command, readme_command_lines(), "not in the README as written")
        args = shlex.split(command)
        self.assertEqual(args[0], "dosbox")
        with tempfile.TemporaryDirectory() as cwd:
            for name in ("examples", "build-dos", "helpers"):
                os.mkdir(os.path.join(cwd, name))
            shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"),
                        os.path.join(cwd, "examples"))
            shutil.copy(helpers[0], os.path.join(cwd, "build-dos"))
            for path in helpers[1:]:
                shutil.copy(path, os.path.join(cwd, "helpers"))
            make_files(cwd, {
                "examples/Z.BAT": "e:\\cursor 1 1 2000 > e:\\SCREEN.TXT\r\nexit\r\n",
                "dosbox.conf": DOSBOX_CONF + "[autoexec]\nmount e %s\ne:\\stuff %s\n"
                % (os.path.join(cwd, "helpers"), keys)})
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                       HOME=cwd)
            dosbox = subprocess.run(["dosbox", "-conf", "dosbox.conf"] + args[1:], cwd=cwd,
                                    env=env, capture_output=True, timeout=DEADLINE)
            self.assertEqual(dosbox.returncode, 0, dosbox.stdout[-300:])
            with open(os.path.join(cwd, "helpers", "SCREEN.TXT"), "rb") as f:
                # The cursor's place, then the screen's characters.
                dump = f.read().split(b" ", 1)[1].rstrip(b"\r\n")
            screen = [dump[r:r + 80].rstrip().decode() for r in range(0, len(dump), 80)]
            self.assertIn(words, screen, "\n".join(screen))


class Pictures(unittest.TestCase):
    def test_pictures_made_again_are_the_ones_committed(self):
        # docs/picture.py draws them from runs of the menus, in tmux and,
        # once the dos suite has built murv.com, in DOSBox.
        if shutil.which("tmux") is None:
            self.skipTest(not_found("tmux"))
        with tempfile.TemporaryDirectory() as out:
            p = subprocess.run([sys.executable, os.path.join(SOURCE, "docs", "picture.py"),
                                MURV, DOS_BUILD, out], capture_output=True, text=True,
                               timeout=2 * DEADLINE)
            self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
            for name in ("menu.svg", "menu-dos.svg"):
                with self.subTest(name=name):
                    self.assertIn("](docs/%s)" % name, readme(), "not shown in the README")
                    made = os.path.join(out, name)
                    if not os.path.exists(made):
                        self.skipTest(p.stdout.strip())
                    with open(made, "rb") as f, \
                            open(os.path.join(SOURCE, "docs", name), "rb") as committed:
                        self.assertEqual(f.read(), committed.read(),
                                         "made again, %s differs: run docs/picture.py" % name)


class Menus(unittest.TestCase):
    def test_menu_ends(self):
        menu = os.path.join(SOURCE, "examples", "menu.sh")
        cases = [([menu], b"", 1, "No answer after three tries."),
                 ([menu], b"c\n", 0, "One coffee, coming up."),
                 (["sh", menu, MURV], b"", 1, "No answer after three tries."),
                 (["sh", menu, MURV], b"j\n", 0, "One juice, coming up."),
                 ([menu, "/nowhere/murv"], b"", 127, "/nowhere/murv not found")]
        self.check_runs(cases)

    def test_make_demo_tells_the_status(self):
        # On a line of its own, and not taken for a failed build.
        if shutil.which("make") is None:
            self.skipTest(not_found("make"))
        self.check_runs([(MAKE_DEMO, b"", 0, "tries.\nmenu.sh exited with status 1\n"),
                         (MAKE_DEMO, b"q\n", 0, "menu.sh exited with status 0\n")])

    def check_runs(self, cases):
        """Runs each (how it is started, standard input, status, words in
        the output)."""
        with tempfile.TemporaryDirectory() as cwd:
            for args, data, status, words in cases:
                with self.subTest(args=args[0], input=data):
                    got = run_until_done(args, data, cwd, shell_env())
                    self.assertIsNotNone(got, "did not end")
                    self.assertEqual(got[0], status, got[1][-300:])
                    self.assertIn(words, got[1], got[1][-300:])

    def test_batch_menu_gives_up_on_a_line_of_its_own(self):
        # After an ended input the cursor still stands in the answer field.
        env = wine_or_skip(self)
        with tempfile.TemporaryDirectory() as cwd:
            shutil.copy(MURV_EXE, cwd)
            shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"), cwd)
            got = run_until_done(["wine", "cmd", "/c", "menu.bat", "murv.exe"], b"", cwd, env)
            self.assertIsNotNone(got, "did not end")
            self.assertEqual(last_line(got[1]), "   No answer after three tries.")


if __name__ == "__main__":
    main(sys.argv[5:])
