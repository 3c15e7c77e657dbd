"""Draws the README's pictures of murv at work from real runs: the menu of
examples/menu.sh in a tmux pane of 40 by 12 cells, taken once murv waits
for the reply, and the menu of examples/menu.bat in DOSBox, taken once
murv.com, given the menu's position alone, has placed the cursor and
returned. Each is an SVG of the screen's text with the cursor as a block,
the same bytes on every run. The DOS picture needs dosbox and the dos
suite's murv.com and cursor.com in DOS_BUILD; without them it is not made,
and the script says so.

usage: picture.py MURV DOS_BUILD OUT_DIR
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import panes
from dosbox import DOSBOX_CONF
from proc import DEADLINE, blocked_in, living_in, session_of, wait_for

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A cell, in SVG units, and the colours: light grey on black.
CELL_W, CELL_H, FONT = 9, 18, 15
FG, BG = "#c0c0c0", "#000000"
# The SGR colours 0 to 7 (30-37, 40-47), as VGA's text mode shows them.
COLOURS = ["#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa",
           "#aaaaaa"]


def wait_until(predicate):
    if not wait_for(predicate):
        raise SystemExit("picture.py: gave up waiting")


def murv_in(session, murv):
    """The pid of the murv running in `session`, or None."""
    for pid in living_in([session]):
        try:
            if os.readlink("/proc/%d/exe" % pid) == murv:
                return pid
        except OSError:
            pass
    return None


def cells(line):
    """The (character, foreground, background, bold) of each cell of a line
    that `tmux capture-pane -e` wrote."""
    out = []
    fg, bg, bold = FG, BG, False
    for m in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
        if m.group(2) is not None:
            out.append((m.group(2), fg, bg, bold))
            continue
        for code in [int(c or 0) for c in m.group(1).split(";")]:
            if code == 0:
                fg, bg, bold = FG, BG, False
            elif code == 1:
                bold = True
            elif code == 22:
                bold = False
            elif 30 <= code <= 37:
                fg = COLOURS[code - 30]
            elif code == 39:
                fg = FG
            elif 40 <= code <= 47:
                bg = COLOURS[code - 40]
            elif code == 49:
                bg = BG
    return out


def svg(rows, width, height, cursor, title):
    """The screen `rows` (lists of cells) of `width` by `height` cells as
    SVG, with a block at `cursor`, (column, row) from 0."""
    esc = {"&": "&amp;", "<": "&lt;", ">": "&gt;"}
    w, h = width * CELL_W, height * CELL_H
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'viewBox="0 0 %d %d" role="img">' % (w, h, w, h),
           "<title>%s</title>" % title,
           '<rect width="%d" height="%d" fill="%s"/>' % (w, h, BG),
           '<g font-family="monospace" font-size="%d" xml:space="preserve">' % FONT]
    cx, cy = cursor
    for y in range(height):
        row = (rows[y] if y < len(rows) else []) + [(" ", FG, BG, False)] * width
        row = row[:width]
        if y == cy and cx < width:
            c, fg, bg, bold = row[cx]
            row[cx] = (c, bg, fg, bold)
        x = 0
        while x < width:
            # A run of cells drawn alike, stretched to exactly its cells.
            end = x + 1
            while end < width and row[end][1:] == row[x][1:]:
                end += 1
            _, fg, bg, bold = row[x]
            if bg != BG:
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                           % (x * CELL_W, y * CELL_H, (end - x) * CELL_W, CELL_H, bg))
            text = "".join(esc.get(c[0], c[0]) for c in row[x:end]).rstrip()
            if text.strip():
                n = len("".join(c[0] for c in row[x:end]).rstrip())
                out.append('<text x="%d" y="%d" fill="%s"%s textLength="%d" '
                           'lengthAdjust="spacingAndGlyphs">%s</text>'
                           % (x * CELL_W, y * CELL_H + FONT - 1, fg,
                              ' font-weight="bold"' if bold else "", n * CELL_W, text))
            x = end
    out += ["</g>", "</svg>"]
    return "\n".join(out) + "\n"


def terminal_picture(murv):
    """examples/menu.sh in a tmux pane, drawn while murv waits."""
    width, height = 40, 12
    panes.new_server()
    try:
        panes.tmux("new-session", "-d", "-x", str(width), "-y", str(height),
                   "env TERM=screen LC_ALL=C sh %s %s; sleep 60"
                   % (shlex.quote(os.path.join(SOURCE, "examples", "menu.sh")), shlex.quote(murv)))
        session = session_of(int(panes.tmux("display", "-p", "#{pane_pid}")))
        pid = []
        wait_until(lambda: pid.append(murv_in(session, murv)) or pid[-1])
        wait_until(lambda: blocked_in(pid[-1], "wait_woken", "n_tty_read"))
        screen = panes.tmux("capture-pane", "-e", "-p")
        cursor = panes.tmux("display", "-p", "#{cursor_x} #{cursor_y}")
    finally:
        panes.stop_server()
    rows = [cells(line) for line in screen.split("\n")[:height]]
    return svg(rows, width, height, tuple(int(n) for n in cursor.split()),
               "examples/menu.sh in a terminal, murv waiting at its field")


def dos_picture(dos_build):
    """examples/menu.bat in DOSBox with no window, with a stand-in for murv
    that runs murv.com with the menu's position and then saves the screen
    and the cursor; the text screen of 80 by 25 cells."""
    with tempfile.TemporaryDirectory() as cwd:
        for name in ("murv.com", "cursor.com"):
            shutil.copy(os.path.join(dos_build, name), cwd)
        shutil.copy(os.path.join(SOURCE, "examples", "menu.bat"), cwd)
        with open(os.path.join(cwd, "snap.bat"), "w", newline="\r\n") as f:
            # DOSBox's shell hands on 9;19 whole, as %1.
            f.write("murv %1\ncursor 1 1 2000 > SCREEN.TXT\nexit\n")
        with open(os.path.join(cwd, "dosbox.conf"), "w") as f:
            f.write(DOSBOX_CONF + "[autoexec]\nmount c .\nc:\nmenu.bat snap\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=cwd)
        subprocess.run(["dosbox", "-conf", "dosbox.conf"], cwd=cwd, env=env,
                       capture_output=True, timeout=DEADLINE, check=True)
        with open(os.path.join(cwd, "SCREEN.TXT"), "rb") as f:
            at, dump = f.read().split(b" ", 1)
    row, col = (int(n) for n in at.split(b";"))
    text = dump.decode("cp437")
    rows = [[(c, FG, BG, False) for c in text[r:r + 80]] for r in range(0, 2000, 80)]
    return svg(rows, 80, 25, (col - 1, row - 1),
               "examples/menu.bat in DOSBox, the cursor where murv.com put it")


def main():
    murv, dos_build, out = sys.argv[1:4]
    with open(os.path.join(out, "menu.svg"), "w") as f:
        f.write(terminal_picture(os.path.realpath(murv)))
    missing = [t for t in ("dosbox",) if shutil.which(t) is None] + [
        n for n in ("murv.com", "cursor.com") if not os.path.exists(os.path.join(dos_build, n))]
    if missing:
        print("picture.py: menu-dos.svg not made: %s not found" % ", ".join(missing))
        return
    with open(os.path.join(out, "menu-dos.svg"), "w") as f:
        f.write(dos_picture(dos_build))


if __name__ == "__main__":
    main()
