#!/usr/bin/python3
"""Reads the built kv41 window through the accessibility bus, as a screen reader does: with two files
loaded it reads line 3 of grid 1 as a table cell with its mark, tabs from the tab bar into grid 1 and
hears line 2 after Down, and checks that every control of the preferences and of the other dialogs
has a name of its own. It starts its own X server (xvfb-run), session bus and accessibility bus, and
ends only what it started. Every step waits for a condition, never for a fixed time.

    tests/e2e/a11y_walk.py build/src/kv41 [work folder]

Without the tools it needs it ends with 77 (skipped).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from own_display import run_on_own_server

# the roles of the controls a user works with; each needs a name of its own in its dialog
CONTROL_ROLES = {"push button", "check box", "radio button", "text", "combo box", "spin button",
                 "page tab", "list", "table", "slider", "toggle button", "link", "entry", "tree",
                 "tree table", "label"}
CLOSE_BUTTONS = ("Abbrechen", "&Abbrechen", "Abbruch", "&Abbruch", "Schließen", "OK", "&OK", "Ende", "&Ende", "Nein", "&Nein")


class WalkFailed(Exception):
    pass


def wait(pred, what, timeout=30.0, pump=None):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pump:
            pump()
        try:
            r = pred()
        except Exception:  # an object that went away while it was read: read again
            r = None
        if r:
            return r
        time.sleep(0.05)
    raise WalkFailed("timed out waiting for %s" % what)


def descendants(pids):
    """Every process that descends from one of pids."""
    parents = {}
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            stat = open("/proc/%s/stat" % d).read()
            parents[int(d)] = int(stat.rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
    want, found, grow = set(pids), [], True
    while grow:
        grow = False
        for pid, ppid in parents.items():
            if ppid in want and pid not in want:
                want.add(pid)
                found.append(pid)
                grow = True
    return found


class Buses:
    """A session bus and an accessibility bus of the walk's own."""

    def __init__(self):
        self.pids = []
        self.launcher = None

    def start(self):
        out = subprocess.run(["dbus-launch", "--sh-syntax"], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
                os.environ["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].strip().rstrip(";").strip("'")
            if line.startswith("DBUS_SESSION_BUS_PID="):
                self.pids.append(int(line.split("=", 1)[1].strip().rstrip(";")))
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.launcher = launcher
        self.pids.append(launcher.pid)

        def bus_up():
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            return r.returncode == 0 and "unix:" in r.stdout
        wait(bus_up, "the accessibility bus")

    def stop(self):
        strays = descendants(self.pids)
        if self.launcher:
            self.launcher.terminate()
            try:
                self.launcher.wait(5)
            except subprocess.TimeoutExpired:
                self.launcher.kill()
        for pid in strays + self.pids:
            try:
                os.kill(pid, 15)
            except OSError:
                pass


class Walk:
    def __init__(self, program, work):
        import pyatspi
        from gi.repository import GLib
        self.at, self.glib = pyatspi, GLib
        self.work = work
        prog = os.path.join(work, "prog")
        os.makedirs(prog, exist_ok=True)
        build = os.path.dirname(os.path.abspath(program))
        # a copy of its own, so that its KV.INI is the walk's
        for f in [program] + glob.glob(os.path.join(build, "*.so")) + glob.glob(os.path.join(build, "kv.html")):
            shutil.copy2(f, prog)
        self.program = os.path.join(prog, os.path.basename(program))
        self.env = dict(os.environ)
        for k in ("QT_QPA_PLATFORM", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP", "KV_EDITOR"):
            self.env.pop(k, None)
        self.env.update({"QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                         "XDG_CONFIG_HOME": os.path.join(work, "config"),
                         "XDG_DATA_HOME": os.path.join(work, "share"),
                         "XDG_RUNTIME_DIR": os.path.join(work, "runtime")})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.proc = None
        self.focused = []
        self.selected = []

    # ---- the program and its tree ----------------------------------------------------------------
    def wait_for_registry(self):
        """The bus's registry answers: the desktop that lists the programs."""
        self.wait(lambda: self.at.Registry.getDesktop(0) is not None and
                  self.at.Registry.getDesktop(0).getRoleName() == "desktop frame", "the accessibility registry", 20)

    def start(self, args):
        self.log = open(os.path.join(self.work, "kv41.log"), "w")
        self.proc = subprocess.Popen([self.program] + args, cwd=self.work, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

        def app():
            d = self.at.Registry.getDesktop(0)
            for i in range(d.childCount):
                a = d.getChildAtIndex(i)
                if a is not None and a.name == "Korvane DateienVergleich" and a.childCount > 0:
                    return a
            return None
        self.app = self.wait(app, "the program on the accessibility bus (named Korvane DateienVergleich)")
        # what a screen reader hears: the objects that take the focus and that become selected, in order
        self.at.Registry.registerEventListener(lambda e: self.heard(e, self.focused), "object:state-changed:focused")
        self.at.Registry.registerEventListener(lambda e: self.heard(e, self.selected),
                                               "object:state-changed:selected")

    @staticmethod
    def heard(event, into):
        if event.detail1 == 1 and event.source is not None:
            try:
                into.append((event.source.getRoleName(), event.source.name))
            except Exception:
                pass

    def pump(self):
        ctx = self.glib.MainContext.default()
        while ctx.pending():
            ctx.iteration(False)

    def wait(self, pred, what, timeout=30.0):
        def checked():
            if self.proc and self.proc.poll() is not None:
                raise WalkFailed("the program ended while waiting for %s" % what)
            return pred()
        return wait(checked, what, timeout, self.pump)

    def all(self, root, limit=5000):
        """The objects below root; a table's cells are left out (a screen reader asks the table)."""
        found, stack = [], [root]
        while stack and len(found) < limit:
            a = stack.pop()
            if a is None:
                continue
            try:
                found.append(a)
                if a.getRoleName() in ("table", "tree table"):
                    continue
                stack.extend(a.getChildAtIndex(i) for i in reversed(range(a.childCount)))
            except Exception:
                continue
        return found

    def find(self, role, name, root=None):
        return self.wait(lambda: next((a for a in self.all(root or self.app)
                                       if a.getRoleName() == role and a.name == name), None),
                         "a %s named %r" % (role, name))

    def dialogs(self):
        out = []
        for i in range(self.app.childCount):
            a = self.app.getChildAtIndex(i)
            if a is not None and a.getRoleName() in ("dialog", "alert", "file chooser") and \
                    a.getState().contains(self.at.STATE_SHOWING):
                out.append(a)
        return out

    def act(self, a):
        """Does an element's first action; one that opens a modal dialog answers only once the dialog
        closes, so a missing answer is no failure."""
        self.at.setTimeout(800, 15000)
        try:
            a.queryAction().doAction(0)
        except self.glib.GError:
            pass
        finally:
            self.at.setTimeout(25000, 15000)

    def menu(self, top, item):
        """Does a menu item. The window takes no command while it is busy, and shows that by its menus
        being off: the item waits for its menu and itself to be on."""
        bar = self.find("menu bar", "")
        m = self.find("menu item", top, bar)
        it = self.find("menu item", item, m)
        on = self.at.STATE_ENABLED
        self.wait(lambda: m.getState().contains(on) and it.getState().contains(on),
                  "the menu item %s / %s to be on (the window ready)" % (top, item))
        self.act(it)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "30"] + list(keys), check=False)

    def quit(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()

    # ---- the steps -------------------------------------------------------------------------------
    def read_grid(self):
        grid = self.find("table", "Datei 1")
        table = grid.queryTable()

        def line3():
            if table.nRows < 4:
                return None
            cols = [table.getColumnDescription(c) for c in range(table.nColumns)]
            if "Inhalt" not in cols:
                return None
            cell = table.getAccessibleAt(2, cols.index("Inhalt"))
            if cell is None or cell.getRoleName() != "table cell" or cell.name != "drei ä":
                return None
            return cols, cell
        cols, cell = self.wait(line3, "line 3 of grid 1 to read 'drei ä'")
        if cols != ["Zeile", "Länge", "Inhalt"]:
            raise WalkFailed("grid 1's columns are %r" % cols)
        self.wait(lambda: "ungleich" in table.getAccessibleAt(2, 2).description,
                  "'ungleich' in the description of line 3")
        same = table.getAccessibleAt(1, 2)
        if "ungleich" in same.description:
            raise WalkFailed("the equal line 2 is described as %r" % same.description)
        number = table.getAccessibleAt(2, 0).name
        if number != "3":
            raise WalkFailed("line 3's number cell reads %r" % number)
        return grid, table

    def tab_into_grid(self, grid, table):
        tabs = self.wait(lambda: next((a for a in self.all(self.app) if a.getRoleName() == "page tab list"), None),
                         "the tab bar")
        # the window takes the keys (no window manager gives it the focus)
        win = self.wait(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                                "^Korvane DateienVergleich Version 4.1$"],
                                               capture_output=True, text=True).stdout.split(), "the main window")
        # the window class is the one the desktop entry names, whatever name the bus hears
        for how in ("--class", "--classname"):
            ids = subprocess.run(["xdotool", "search", "--onlyvisible", how, "^kv41$"],
                                 capture_output=True, text=True).stdout.split()
            if win[0] not in ids:
                raise WalkFailed("the main window is not of the window class kv41 (%s)" % how)
        subprocess.run(["xdotool", "windowfocus", "--sync", win[0]], check=False)
        self.wait(lambda: tabs.queryComponent().grabFocus() and tabs.getState().contains(self.at.STATE_FOCUSED),
                  "the focus on the tab bar")
        self.keys("Tab")
        self.wait(lambda: grid.getState().contains(self.at.STATE_FOCUSED), "grid 1 to have the focus after Tab")
        start = table.getSelectedRows()
        self.focused.clear()
        self.selected.clear()
        self.keys("Down")
        want = [r + 1 for r in start] if start else [0]
        self.wait(lambda: list(table.getSelectedRows()) == want, "the row after %r to be selected" % start)
        self.wait(lambda: ("table cell", "zwei") in self.focused,
                  "the focus event of line 2 ('zwei'), heard %r" % self.focused)
        self.wait(lambda: ("table cell", "zwei") in self.selected,
                  "the selection event of line 2 ('zwei'), heard %r" % self.selected)

    def labels(self, a):
        out = []
        for r in a.getRelationSet():
            if r.getRelationType() == self.at.RELATION_LABELLED_BY:
                out += [r.getTarget(i) for i in range(r.getNTargets())]
        return [t for t in out if t is not None]

    def check_names(self, where, root):
        seen, bad = {}, []
        for a in self.all(root):
            try:
                role = a.getRoleName()
                if role not in CONTROL_ROLES:
                    continue
                # a label is a control only when it takes the focus (a link)
                if role == "label" and not a.getState().contains(self.at.STATE_FOCUSABLE):
                    continue
                name = a.name
                # a combo box's own name is its entry: it is spoken by its labels
                if role == "combo box":
                    name = " / ".join(t.name for t in self.labels(a) if t.name.strip())
                # a combo box's list is its popup, spoken as the combo box
                if role == "list" and a.parent.getRoleName() == "combo box":
                    continue
            except Exception:
                continue
            if not name.strip():
                parent = a.parent
                bad.append("a %s without a name in %s %r" % (role, parent.getRoleName(), parent.name))
            else:
                seen.setdefault(name, []).append(role)
        bad += ["%r names %d controls (%s)" % (n, len(r), ", ".join(r)) for n, r in seen.items() if len(r) > 1]
        if bad:
            raise WalkFailed("%s: %s" % (where, "; ".join(bad)))
        return len(seen)

    def dialog_names(self, top, item, title):
        before = self.dialogs()
        self.menu(top, item)
        d = self.wait(lambda: next((x for x in self.dialogs() if not any(x == b for b in before)), None),
                      "the dialog of %s / %s" % (top, item))
        # filled in once it is shown
        self.wait(lambda: d.childCount > 0 and len(self.all(d)) > 2, "the controls of %r" % title)
        n = self.check_names(title, d)
        for name in CLOSE_BUTTONS:
            b = [a for a in self.all(d) if a.getRoleName() == "push button" and a.name == name]
            if b and b[0].getState().contains(self.at.STATE_ENABLED):
                self.act(b[0])
                break
        else:
            raise WalkFailed("%r has no button to close it" % title)
        self.wait(lambda: not any(x == d for x in self.dialogs()), "%r to close" % title)
        print("%s: %d controls, each named once" % (title, n))


def main():
    missing = [t for t in ("xdotool", "dbus-launch", "dbus-send") if not shutil.which(t)]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("pyatspi")
    if missing:
        print("a11y walk skipped: %s not installed" % ", ".join(missing))
        return 77
    skipped = run_on_own_server(__file__, "a11y walk")
    if skipped is not None:
        return skipped
    program = sys.argv[1]
    keep = len(sys.argv) > 2
    work = sys.argv[2] if keep else tempfile.mkdtemp(prefix="kv41-a11y-", dir="/tmp")
    os.makedirs(work, exist_ok=True)
    # a UTF-8 pair with LF ends; line 3 differs
    with open(os.path.join(work, "a.txt"), "wb") as f:
        f.write("eins\nzwei\ndrei ä\nvier\n".encode())
    with open(os.path.join(work, "b.txt"), "wb") as f:
        f.write("eins\nzwei\ndrei ö\nvier\n".encode())
    buses = Buses()
    try:
        buses.start()
        w = Walk(program, work)
        w.wait_for_registry()
    except (WalkFailed, OSError, subprocess.CalledProcessError) as e:
        # no accessibility bus to read the window through: nothing was tested
        print("a11y walk skipped: the accessibility bus is not available (%s)" % e)
        buses.stop()
        return 77
    try:
        w.start(["a.txt", "b.txt"])
        grid, table = w.read_grid()
        print("line 3 of grid 1 read as a cell, 'ungleich' in its description")
        w.tab_into_grid(grid, table)
        print("Tab from the tab bar lands in grid 1; Down speaks line 2")
        for top, item, title in (("Ansicht", "Einstellungen ...", "Einstellungen"),
                                 ("Hilfe", "Über Korvane", "Über Korvane"),
                                 ("Hilfe", "Verfügbarer Speicher", "Verfügbarer Speicher"),
                                 ("Vergleiche", "Binärer Vergleich ...", "Binärer Vergleich"),
                                 ("Vergleiche", "Dateien vergleichen ...", "Dateien vergleichen"),
                                 ("Bearbeiten", "Gehe zu Zeile ...", "Gehe zu Zeile"),
                                 ("Bearbeiten", "Einfügen ...", "Zeilen einfügen"),
                                 ("Bearbeiten", "Löschen ...", "Zeilen löschen"),
                                 ("Bearbeiten", "Mit Textblocks arbeiten ...", "Mit Textblocks arbeiten"),
                                 ("Bearbeiten", "Suchen/überschreiben ...", "Suchen/überschreiben"),
                                 ("Verzeichnisse", "Verzeichnis 1 laden ...", "Verzeichnis wählen")):
            w.dialog_names(top, item, title)
    except WalkFailed as e:
        print("a11y walk FAILED: %s (work folder %s)" % (e, work))
        return 1
    finally:
        w.quit()
        buses.stop()
    if not keep:
        shutil.rmtree(work, ignore_errors=True)
    print("a11y walk passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
