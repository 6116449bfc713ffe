"""The X server a walk runs on. Keys and windows of a walk must be its own: with KV41_WALK_OWN_SERVER
set (as the test runs set it), or without a display, the walk starts itself again under xvfb-run on
a server of its own; otherwise it runs on the display it was given, for someone who watches it."""
import os
import shutil
import sys

STARTED = "KV41_WALK_SERVER_STARTED"


def run_on_own_server(script, label):
    """Starts script again under xvfb-run when it needs a server of its own; returns 77 (skipped)
    when it needs one and xvfb-run is missing, else None once it runs on its server."""
    wanted = os.environ.get("KV41_WALK_OWN_SERVER") and not os.environ.get(STARTED)
    if os.environ.get("DISPLAY") and not wanted:
        return None
    if not shutil.which("xvfb-run"):
        print("%s skipped: no display of its own and no xvfb-run" % label)
        return 77
    os.environ[STARTED] = "1"
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x900x24", sys.executable,
                           os.path.abspath(script)] + sys.argv[1:])
    return None
