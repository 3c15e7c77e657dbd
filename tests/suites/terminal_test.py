"""Runs murv in a real terminal (a detached tmux pane of fixed size): the
cursor must stand at the requested place while murv waits, and the typed
answer must give the status.

usage: terminal_test.py MURV
Exits with 77 (skipped) when tmux or another tool it runs is missing.
"""

import os
import shlex
import shutil
import signal
import sys
import time

from harness import main
from panes import PaneCase, end_servers, pgrep, tmux, type_line
from proc import blocked_in, job_state, wait_for

MURV = os.path.abspath(sys.argv[1])
# The tools the tests and their scripts run, beside sh and its built-ins.
TOOLS = ("tmux", "pgrep", "clear", "stty", "bash", "env", "sleep", "touch")


class MurvPane(PaneCase):
    """A pane whose scripts name the murv under test as $MURV."""
    murv = MURV


class Pane(MurvPane):
    def test_cursor_placed_before_the_wait(self):
        # (position, cursor as tmux counts from 0, typed, status)
        cases = [("12;30", (29, 11), "n", "2"), ("1;1", (0, 0), "Y", "1"),
                 ("24;80", (79, 23), "maybe", "0"), (";5", (4, 0), "", "3")]
        for position, cursor, typed, status in cases:
            with self.subTest(position=position), self.fresh_pane():
                self.start("clear; \"$MURV\" '%s' Y N ''; echo $? > status; touch done"
                           % position)
                self.assertTrue(wait_for(lambda: self.cursor() == cursor),
                                "cursor at %s" % (self.cursor(),))
                self.assertFalse(os.path.exists(os.path.join(self.dir, "status")))
                if typed:
                    tmux("send-keys", "-l", typed)
                tmux("send-keys", "Enter")
                self.assertEqual(self.result("status").strip(), status)

    def test_rest_of_long_line_never_reaches_the_next_reader(self):
        self.start("\"$MURV\" '2;1' ABCDEFGHI; echo $? > status; "
                   "read -r next; echo \"$next\" > next; touch done")
        self.assertTrue(wait_for(lambda: self.cursor() == (0, 1)))
        tmux("send-keys", "-l", "abcdefghijklmnop")
        tmux("send-keys", "Enter")
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.dir, "status"))))
        tmux("send-keys", "-l", "after")
        tmux("send-keys", "Enter")
        self.assertEqual(self.result("next"), "after\n")
        self.assertEqual(self.result("status"), "1\n")

    def test_line_ended_by_ctrl_d(self):
        # A line ended by Ctrl-D rather than Enter has no line feed: the
        # first call must end with it, and the next call gets the next line.
        # (typed, first call's status, then typed, second call's status);
        # `y` alone leaves an empty reply, which names no answer.
        cases = [("abcdefghijkl", "1", "y", "1"), ("abcdefghij", "1", "n", "2"),
                 ("ye", "2", "n", "2"), ("y", "0", "n", "2")]
        for first, status, second, status2 in cases:
            with self.subTest(typed=first), self.fresh_pane():
                self.start("\"$MURV\" '2;1' ABCDEFGHI Y; echo $? > status; "
                           "\"$MURV\" '3;1' Y N; echo $? > status2; touch done")
                self.assertTrue(wait_for(lambda: self.cursor() == (0, 1)))
                tmux("send-keys", "-l", first)
                tmux("send-keys", "C-d")
                self.assertTrue(wait_for(lambda: self.cursor() == (0, 2)),
                                "first call still waiting, cursor at %s" % (self.cursor(),))
                tmux("send-keys", "-l", second)
                tmux("send-keys", "Enter")
                self.assertEqual(self.result("status"), status + "\n")
                self.assertEqual(self.result("status2"), status2 + "\n")


class KeysTerminal(MurvPane):
    """A terminal left out of canonical mode, as a full-screen program may
    leave it: Enter comes as a lone CR where ICRNL is off, and a read may
    give nothing before a key where VMIN is 0."""

    # (stty settings, the first line typed, its status, then the second
    # call's line and status). Both lines are typed at once, before the
    # first call has read, so the second waits in the terminal's queue.
    CASES = [("raw", "y", "1", "n", "2"),
             ("-icanon -icrnl", "abcdefghijkl", "3", "n", "2"),
             ("-icanon -icrnl", "Y", "1", "abcdefghi", "3"),
             ("-icanon", "n", "2", "y", "1"),
             ("-icanon", "abcdefghijkl", "3", "Y", "1"),
             ("-icanon -icrnl min 0 time 0", "y", "1", "n", "2"),
             ("raw min 0 time 5", "abcdefghijkl", "3", "y", "1")]

    def test_enter_ends_the_line(self):
        for settings, first, status, second, status2 in self.CASES:
            with self.subTest(settings=settings, typed=first), self.fresh_pane():
                mark = "mark%d" % time.monotonic_ns()
                self.start("stty %s; \"$MURV\" '2;1' Y N ABCDEFGHI %s; echo $? > status; "
                           "\"$MURV\" '3;1' Y N ABCDEFGHI; echo $? > status2; stty sane; "
                           "touch done" % (settings, mark))
                pids = []
                self.assertTrue(wait_for(lambda: pids.extend(pgrep(mark)) or pids))
                # Waiting for a key, not taking silence for the end.
                self.assertTrue(wait_for(lambda: blocked_in(pids[0], "poll", "wait_woken")))
                if "min 0" in settings:
                    time.sleep(0.5)
                    self.assertFalse(os.path.exists(os.path.join(self.dir, "status")))
                tmux("send-keys", "-l", first)
                tmux("send-keys", "Enter")
                tmux("send-keys", "-l", second)
                tmux("send-keys", "Enter")
                self.assertEqual(self.result("status2"), status2 + "\n")
                self.assertEqual(self.result("status"), status + "\n")


class JobControl(PaneCase):
    """Signals while murv waits, under an interactive shell with job control."""

    def test_signals_while_waiting(self):
        def keys(*k):
            return lambda pid: tmux("send-keys", *k)

        def kill(sig):
            return lambda pid: os.kill(pid, sig)

        # Keys typed before the shell has taken the terminal back from a
        # stopped murv would reach murv, not the shell, and the other way round.
        def until(letter, foreground):
            return lambda pid: self.assertTrue(
                wait_for(lambda: job_state(pid) == (letter, foreground)),
                "state %s" % (job_state(pid),))

        stopped, waiting = until("T", False), until("S", True)

        # (what happens while murv waits, then typed, then the shell's $?)
        cases = [
            ("Ctrl-Z then fg", [keys("C-z"), stopped, keys("f", "g", "Enter"), waiting],
             "y", "1"),
            ("SIGSTOP, SIGCONT, fg", [kill(signal.SIGSTOP), stopped,
                                      kill(signal.SIGCONT), keys("f", "g", "Enter"), waiting],
             "y", "1"),
            ("window resized", [lambda pid: tmux("resize-window", "-x", "100", "-y", "30"),
                                waiting], "n", "2"),
            ("Ctrl-C", [keys("C-c")], None, "130"),
        ]
        for name, actions, typed, status in cases:
            with self.subTest(name), self.fresh_pane():
                mark = "mark%d" % time.monotonic_ns()
                tmux("new-session", "-d", "-x", "80", "-y", "24",
                     "env PS1='$ ' bash --norc --noprofile -i")
                type_line("cd %s; stty -g > before; clear" % shlex.quote(self.dir))
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.dir, "before"))))
                type_line("%s '5;1' Y N %s" % (shlex.quote(MURV), mark))
                pids = []
                self.assertTrue(wait_for(lambda: pids.extend(pgrep(mark)) or pids))
                self.assertTrue(wait_for(lambda: self.cursor() == (0, 4)))
                waiting(pids[0])
                for act in actions:
                    act(pids[0])
                if typed is not None:
                    type_line(typed)
                # Only once murv has gone may the shell have the next line.
                self.assertTrue(wait_for(lambda: not pgrep(mark)))
                type_line("echo $? > status; stty -g > after; touch done")
                self.assertEqual(self.result("status").strip(), status)
                with open(os.path.join(self.dir, "before")) as f:
                    self.assertEqual(self.result("after"), f.read())


def interrupted(signum, frame):
    raise KeyboardInterrupt


if __name__ == "__main__":
    for tool in TOOLS:
        if shutil.which(tool) is None:
            print("%s not found: terminal tests skipped" % tool)
            sys.exit(77)
    # Ended from outside (a time limit, a closed terminal), unwind as for
    # Ctrl-C, so that no server outlives the suite.
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGHUP, interrupted)
    try:
        main()
    finally:
        end_servers()
