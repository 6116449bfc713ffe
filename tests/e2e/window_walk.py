#!/usr/bin/python3
"""Walks through the built kv41 window with real keys and mouse, as a user would, under an X server
without a window manager (run it under xvfb-run). Each step waits for what it needs (a window, a
file, a recorded address), never for a fixed time, asserts on files and recorded addresses, and
leaves a screenshot of the screen after it in the work folder.

    tests/e2e/window_walk.py build/src/kv41 [work folder]

Without a display, or with KV41_WALK_OWN_SERVER set as the test runs set it, it starts itself under
xvfb-run on a server of its own; without the X tools it needs it ends with 77
(skipped).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from own_display import run_on_own_server

MAIN_TITLE = "Korvane DateienVergleich Version 4.1"
BOX_TITLE = "Korvane Programm-Meldung"
# the grids' colour for the text of unequal lines (the default colours)
UNEQUAL_TEXT = (255, 0, 128)
# the status line's ready icon, and where it sits in the main window
READY_GREEN = (0x20, 0xA0, 0x30)
# (x, y, w, h) in the main window at its first size, 900 x 680
STATUS_ICON = (0, 660, 20, 20)
GRID1 = (128, 110, 690, 110)
GRID2 = (128, 305, 690, 110)
ROW_HEIGHT = 14
TEXT_BLACK = (0, 0, 0)
# the content column of a grid's first visible data row
GRID1_ROW1 = (300, 118)
GRID2_ROW1 = (300, 313)
# the text of the current row, and the row marker in a grid's first column
CURRENT_TEXT = (255, 128, 0)
MARKER_X = 14
MENU_VIEW = (158, 8)
MENU_ITEM_HEIGHT = 22
TOOL11 = (846, 31)
# the directory selection dialog's list: its first line, and the height of a line
DIRSEL_LIST_TOP = 90
LIST_LINE = 18


class WalkFailed(Exception):
    pass


class Walk:
    def __init__(self, program, work):
        self.work = work
        self.shots = 0
        self.pictures = 0
        self.prog = os.path.join(work, "prog")
        os.makedirs(self.prog, exist_ok=True)
        build = os.path.dirname(os.path.abspath(program))
        # a copy of its own, so that its KV.INI is the walk's
        for f in [program] + glob.glob(os.path.join(build, "*.so")) + glob.glob(os.path.join(build, "kv.html")):
            shutil.copy2(f, self.prog)
        self.bin = os.path.join(work, "bin")
        os.makedirs(self.bin, exist_ok=True)
        self.opened = os.path.join(work, "opened.txt")
        # the desktop's opener records what it was handed
        with open(os.path.join(self.bin, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened)
        os.chmod(os.path.join(self.bin, "xdg-open"), 0o755)
        self.env = dict(os.environ)
        self.env["PATH"] = self.bin + ":" + self.env.get("PATH", "/usr/bin:/bin")
        self.env["XDG_DATA_HOME"] = os.path.join(work, "share")
        self.env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        self.env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        for k in ("QT_QPA_PLATFORM", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP", "KV_EDITOR"):
            self.env.pop(k, None)
        self.proc = None
        self.main = None

    # ---- the X server ------------------------------------------------------------------------------
    def xdo(self, *args):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, env=self.env)
        return r.stdout.strip()

    def wait(self, pred, what, timeout=30.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            r = pred()
            if r:
                return r
            if self.proc and self.proc.poll() is not None and what != "the program to end":
                raise WalkFailed("the program ended while waiting for %s" % what)
            time.sleep(0.05)
        raise WalkFailed("timed out waiting for %s" % what)

    def visible(self, title):
        out = self.xdo("search", "--onlyvisible", "--name", "^%s$" % title)
        return [w for w in out.split() if w]

    def wait_windows(self, title, count):
        return self.wait(lambda: (lambda ws: ws if len(ws) == count else None)(self.visible(title)),
                         "%d window(s) named %r" % (count, title))

    def new_window(self, title, before):
        """Waits for a visible window of that title that was not there before."""
        def fresh():
            ws = [w for w in self.visible(title) if w not in before]
            return ws[0] if ws else None
        return self.wait(fresh, "a new window named %r" % title)

    def focus(self, window):
        self.xdo("windowfocus", "--sync", window)

    def keys(self, window, *keys):
        self.focus(window)
        self.xdo("key", "--clearmodifiers", "--delay", 30, *keys)

    def type(self, window, text):
        self.focus(window)
        self.xdo("type", "--clearmodifiers", "--delay", 10, text)

    def click(self, window, x, y, button=1, repeat=1):
        self.focus(window)
        self.xdo("mousemove", "--window", window, x, y)
        self.xdo("click", "--repeat", repeat, "--delay", 60, button)

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.work, "%02d-%s.png" % (self.shots, name))
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)
        return path

    def screen(self):
        path = os.path.join(self.work, "poll.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)
        return path

    def shows(self, *conditions):
        """True when one screenshot shows every condition: (rect, colour, present)."""
        png = self.screen()
        for rect, rgb, present in conditions:
            if (self.colour_pixels(png, rect, rgb) > 0) != present:
                return False
        return True

    def wait_shows(self, what, *conditions):
        """Waits until the window is ready and shows every condition."""
        ready = (STATUS_ICON, READY_GREEN, True)
        self.wait(lambda: self.shows(ready, *conditions), what)

    def signature(self, rect):
        """A checksum of what the rectangle of the screen shows now."""
        x, y, w, h = rect
        return subprocess.run(["convert", self.screen(), "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                               "-format", "%#", "info:"], capture_output=True, text=True).stdout

    def picture(self, rect):
        """What the rectangle (x, y, w, h) of the screen shows now, as an image file of its own."""
        # not in the work folder, which a file dialog may be showing
        looks = os.path.join(self.work, "looks")
        os.makedirs(looks, exist_ok=True)
        self.pictures += 1
        path = os.path.join(looks, "%d.png" % self.pictures)
        x, y, w, h = rect
        subprocess.run(["convert", self.screen(), "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                       capture_output=True)
        return path

    def still_shows(self, rect, picture):
        """True while the rectangle of the screen still looks mostly like the picture: a blinking text
        cursor, a pressed button or a closed completion list change less of it than the window below."""
        now = self.picture(rect)
        r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", picture, now, "null:"],
                           capture_output=True, text=True)
        os.remove(now)
        try:
            differing = float(r.stderr.split()[0])
        except (IndexError, ValueError):
            return True
        return differing < 0.08 * rect[2] * rect[3]

    def closing(self, window, what, act):
        """Does act, which closes a window of the program, and waits until it is gone and the window
        below has painted over it. Without a window manager the screen keeps a closed window's last
        picture until the window below paints there, which it does only once it is back in its event
        loop: until then a look at the screen would see the closed window's text and take a busy
        window for ready."""
        rect = self.window_rect(window)
        picture = self.picture(rect)
        act()
        self.wait(lambda: window not in self.all_windows(), what)
        self.wait(lambda: not self.still_shows(rect, picture), "the window below to paint over %s" % what)
        os.remove(picture)

    def window_rect(self, window):
        geo = dict(line.split("=", 1) for line in self.xdo("getwindowgeometry", "--shell", window).splitlines()
                   if "=" in line)
        return int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])

    def until_changed(self, window, what, act):
        """Does act and waits until the window shows something else than before it."""
        rect = self.window_rect(window)
        before = self.signature(rect)
        act()
        self.wait(lambda: self.signature(rect) != before, what)

    def colour_pixels(self, png, rect, rgb, fuzz=12):
        """How many pixels of the rectangle (x, y, w, h) are close to the colour."""
        x, y, w, h = rect
        out = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                              "-format", "%c", "histogram:info:-"], capture_output=True, text=True).stdout
        n = 0
        for line in out.splitlines():
            try:
                count, rest = line.split(":", 1)
                c = rest.split("(")[1].split(")")[0].split(",")
                if all(abs(int(float(v)) - t) <= fuzz for v, t in zip(c[:3], rgb)):
                    n += int(count)
            except (IndexError, ValueError):
                continue
        return n

    # ---- the program -------------------------------------------------------------------------------
    def start(self, args=(), cwd=None):
        self.proc = subprocess.Popen([os.path.join(self.prog, "kv41")] + list(args), cwd=cwd or self.work, env=self.env,
                                     stdout=open(os.path.join(self.work, "kv41.log"), "w"), stderr=subprocess.STDOUT)
        self.main = self.wait(lambda: (self.visible(MAIN_TITLE) or [None])[0], "the main window")
        # the first key waits for the window to be painted and ready
        self.wait_shows("the main window ready")
        return self.main

    def menu(self, title_at, item):
        """Opens a menu by a click on its title and clicks its item (1 = the first line)."""
        before = self.all_windows()
        self.click(self.main, *title_at)
        popup = self.wait(lambda: next(iter(self.all_windows() - before), None), "the menu to open")
        self.closing(popup, "the menu", lambda: self.click(self.main, title_at[0] + 60,
                                                           title_at[1] + 21 + (item - 1) * MENU_ITEM_HEIGHT))

    def edit_cell(self, at, key_text, select_all=False):
        """Clicks a content cell (a click on the current cell opens its editor, any other makes its row
        current and F2 then opens the editor), types at the end of the line or over all of it, and
        ends the edit with Return. Each step waits for what it opens: the row marker of the current
        row, then the editor, whose text is black where the current row's is not. (A second click
        would open the editor too, but one that follows the first too soon is a double click.)"""
        marker = (MARKER_X, at[1] - 6, 12, 12)
        cell = row(at)
        self.click(self.main, *at)
        self.wait(lambda: self.shows((marker, TEXT_BLACK, True)), "the row to be current")
        if self.shows((cell, CURRENT_TEXT, True)):
            self.keys(self.main, "F2")
        self.wait(lambda: self.shows((cell, TEXT_BLACK, True), (cell, CURRENT_TEXT, False)), "the cell editor")
        self.keys(self.main, "ctrl+a" if select_all else "End")
        self.type(self.main, key_text)
        self.keys(self.main, "Return")

    def file_dialog(self, key, path):
        """Opens a file dialog with a key of the main window, types the path and accepts it."""
        before = self.all_windows()
        self.keys(self.main, key)
        dlg = self.wait(lambda: self.new_top(before), "the file dialog after %s" % key)
        self.type(dlg, path)
        self.closing(dlg, "the file dialog", lambda: self.keys(dlg, "Return"))

    def all_windows(self):
        # every window of the program: main window, dialogs, boxes, menus
        out = self.xdo("search", "--onlyvisible", "--pid", self.proc.pid)
        return set(w for w in out.split() if w)

    def new_top(self, before):
        ws = [w for w in self.all_windows() if w not in before and w != self.main]
        # the dialog, not a tooltip or menu: it has a title
        for w in ws:
            if self.xdo("getwindowname", w):
                return w
        return None

    def dialog(self, key, window=None):
        """Opens a dialog form with a key and waits for it."""
        before = self.all_windows()
        self.keys(window or self.main, key)
        return self.wait(lambda: self.new_top(before), "a dialog after %s" % key)

    def closes(self, window, *keys):
        """Closes the dialog with keys."""
        self.closing(window, "the dialog", lambda: self.keys(window, *keys))

    def choose_directory(self, dlg, *lines):
        """Double-clicks lines of the directory selection dialog's list in turn (0 = the first line)."""
        for line in lines:
            self.until_changed(dlg, "the directory list to change",
                               lambda: self.click(dlg, 280, DIRSEL_LIST_TOP + line * LIST_LINE, repeat=2))

    def answer_box(self, before, key):
        """Waits for a message box that was not there before and answers it with a key."""
        box = self.new_window(BOX_TITLE, before)
        self.keys(box, key)
        self.wait(lambda: box not in self.visible(BOX_TITLE), "the message box to close")


def row(at):
    """The content cells of the grid row at that point."""
    return (at[0] - 172, at[1] - 6, 690, 12)


def below(at):
    """The content cells of the grid's rows below the row at that point, down to the grid's end."""
    return (at[0] - 172, at[1] + 8, 690, 90)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    missing = [t for t in ("xdotool", "import", "convert") if not shutil.which(t)]
    if missing:
        print("walk skipped: %s not installed" % ", ".join(missing))
        return 77
    skipped = run_on_own_server(__file__, "walk")
    if skipped is not None:
        return skipped
    program = sys.argv[1]
    # a short path: the directory dialogs list every folder above the trees
    keep = len(sys.argv) > 2
    work = sys.argv[2] if keep else tempfile.mkdtemp(prefix="kv41-walk-", dir="/tmp")
    os.makedirs(work, exist_ok=True)
    w = Walk(program, work)
    # the program starts in a folder of two small trees
    trees = os.path.join(work, "trees")
    for d, names in (("T1", ("only1.txt", "same.txt")), ("T2", ("same.txt",))):
        os.makedirs(os.path.join(trees, d), exist_ok=True)
        for n in names:
            with open(os.path.join(trees, d, n), "wb") as f:
                f.write(b"same\r\n" if n == "same.txt" else b"one\r\n")
            os.utime(os.path.join(trees, d, n), (1600000000, 1600000000))
    # the lines of the directory lists: "/", each folder of the path, then its sub-directories
    depth = len([c for c in trees.split("/") if c])
    a = os.path.join(work, "a.txt")
    b = os.path.join(work, "b.txt")
    with open(a, "wb") as f:
        f.write(b"".join(b"line %d\r\n" % i for i in range(1, 9)))
    with open(b, "wb") as f:
        f.write(b"".join((b"line %d\r\n" % i) if i != 3 else b"other 3\r\n" for i in range(1, 9)))

    try:
        w.start(cwd=trees)
        w.shot("start")

        # F11 and F12 through the real open dialog: both files load and are compared at once
        w.file_dialog("F11", a)
        # a key that comes while the program is busy is not taken: F12 waits for file 1 to be shown
        w.wait_shows("file 1 loaded", (GRID1, TEXT_BLACK, True))
        w.file_dialog("F12", b)
        # line 3, the first difference, stands at the top of both grids: marked there and nowhere else
        w.wait_shows("both files compared", (row(GRID1_ROW1), UNEQUAL_TEXT, True),
                     (below(GRID1_ROW1), UNEQUAL_TEXT, False), (row(GRID2_ROW1), UNEQUAL_TEXT, True),
                     (below(GRID2_ROW1), UNEQUAL_TEXT, False))
        w.shot("compared")

        # an edit in file 2, then F9 in its grid: line 4 is unequal too
        row4 = (GRID2_ROW1[0], GRID2_ROW1[1] + ROW_HEIGHT)
        w.edit_cell(row4, "X")
        w.keys(w.main, "F9")
        w.wait_shows("line 4 compared as unequal", (row(row4), UNEQUAL_TEXT, True), (below(row4), UNEQUAL_TEXT, False))
        w.shot("edited-and-compared")

        # "Markierungen entfernen" from the menu "Ansicht": no unequal line is marked any more
        w.menu(MENU_VIEW, 2)
        w.wait_shows("the marks removed", (GRID1, UNEQUAL_TEXT, False), (GRID2, UNEQUAL_TEXT, False))
        w.shot("marks-removed")

        # Shift+F12 saves file 2 under its name, CR LF kept
        w.keys(w.main, "shift+F12")
        w.wait(lambda: b"line 4X\r\n" in read(b), "file 2 saved with the edit")
        # a click that comes while the program is busy is not taken: the next edit waits for ready
        w.wait_shows("the window ready after the save of file 2")
        expect_b = b"".join((b"line %d\r\n" % i) if i not in (3, 4) else
                            (b"other 3\r\n" if i == 3 else b"line 4X\r\n") for i in range(1, 9))
        if read(b) != expect_b:
            raise WalkFailed("file 2 was saved as %r" % read(b))

        # an edit in file 1 and Shift+F11
        w.edit_cell(GRID1_ROW1, "Y")
        w.keys(w.main, "shift+F11")
        w.wait(lambda: b"line 3Y\r\n" in read(a), "file 1 saved with the edit")
        w.wait_shows("the window ready after the save")
        w.shot("saved")

        # the toolbar's close button empties both panes (nothing is edited, so nothing is asked)
        w.click(w.main, *TOOL11)
        w.wait_shows("both panes closed", (GRID1, TEXT_BLACK, False), (GRID2, TEXT_BLACK, False))
        w.shot("closed")

        # F1 hands the help document to the desktop, at its contents
        w.keys(w.main, "F1")
        w.wait(lambda: os.path.exists(w.opened) and "kv.html" in open(w.opened).read(), "the help to be opened")
        url = open(w.opened).read().split()[0]
        if not url.startswith("file://") or not url.endswith("/prog/kv.html"):
            raise WalkFailed("F1 opened %r" % url)

        # Ctrl+F1 and Ctrl+F2 through the directory selection dialog: T1 and T2 listed and compared
        dlg = w.dialog("ctrl+F1")
        w.shot("directory-dialog")
        w.choose_directory(dlg, depth + 1)
        w.closes(dlg, "alt+o")
        w.wait_shows("directory 1 listed", (GRID1, TEXT_BLACK, True))
        # the dialog opens on T1 now: up to the trees, then T2
        dlg = w.dialog("ctrl+F2")
        w.choose_directory(dlg, depth, depth + 2)
        w.closes(dlg, "alt+o")
        # only1.txt, the first row shown in grid 1, is the only difference
        w.wait_shows("both trees compared", (row(GRID1_ROW1), UNEQUAL_TEXT, True),
                     (below(GRID1_ROW1), UNEQUAL_TEXT, False), (GRID2, UNEQUAL_TEXT, False))
        w.shot("trees-compared")

        # the popup on the first row shown, only1.txt: copied into T2 through the target dialog
        w.click(w.main, GRID1_ROW1[0], GRID1_ROW1[1], button=3)
        w.wait(lambda: w.all_windows() - {w.main}, "the popup menu")
        w.shot("popup")
        before = w.all_windows()
        w.xdo("key", "--delay", 60, "Down", "Down", "Down", "Return")
        tgt = w.wait(lambda: w.new_top(before), "the target dialog")
        # from the drive list to the folder list, down to T2, into it, and OK
        w.until_changed(tgt, "T2 chosen in the folder list", lambda: w.keys(tgt, "Tab", "End"))
        w.until_changed(tgt, "the folder list to open T2", lambda: w.keys(tgt, "Return"))
        w.closes(tgt, "Return")
        copied = os.path.join(trees, "T2", "only1.txt")
        w.wait(lambda: os.path.exists(copied) and read(copied) == b"one\r\n", "only1.txt copied into T2")
        if os.stat(copied).st_mtime != 1600000000:
            raise WalkFailed("the copy did not keep the file's time")
        # F9 is not taken while the program is busy: it waits for the copy to be done
        w.wait_shows("the window ready after the copy")
        w.shot("copied")

        # the copy made the comparison stale: F9 in the window compares again, and nothing differs
        w.keys(w.main, "F9")
        w.wait_shows("the trees compared again", (GRID1, UNEQUAL_TEXT, False), (GRID2, UNEQUAL_TEXT, False))
        w.shot("compared-again")

        # Ctrl+F4 with an edited file: the save question, Yes saves and the program ends
        w.file_dialog("F11", a)
        w.wait_shows("file 1 loaded again", (GRID1, TEXT_BLACK, True))
        w.edit_cell(GRID1_ROW1, "Z")
        before = set(w.visible(BOX_TITLE))
        w.keys(w.main, "ctrl+F4")
        w.answer_box(before, "alt+j")
        w.wait(lambda: w.proc.poll() is not None, "the program to end")
        if b"line 1Z\r\n" not in read(a):
            raise WalkFailed("the answer Yes did not save file 1: %r" % read(a))
        if not os.path.exists(os.path.join(w.prog, "KV.INI")):
            raise WalkFailed("no default KV.INI was written at exit")

        print("walk: all steps passed")
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
        return 0
    except WalkFailed as e:
        w.shot("failed")
        print("walk failed: %s (screenshots and kv41.log in %s)" % (e, work))
        return 1
    finally:
        if w.proc and w.proc.poll() is None:
            w.proc.kill()
            w.proc.wait()


if __name__ == "__main__":
    sys.exit(main())
