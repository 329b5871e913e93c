#!/usr/bin/env python3
"""Drives the main program on the headless screen and checks where its buttons lie.

    check_screen_layout.py BUILD_DIR [WORK_DIR]

For each screen size (1280x1024, 1024x768), layout (side by side, stacked) and design
(TarvoRes00 to 02) the program starts on a demo machine, visits its screens (TV with the
channel page and the reservation lists, home, DVD, library) and writes its window tree at
each. Every shown button must lie on the screen, whole inside the windows it lies in, and over
no other shown button. The faults found are printed; the exit code is 1 when there are any.

The runs are independent (each on its own copy of the machine, in its own folder) and each
waits for its screens to settle, not for set times, so several go at once: TARVO_LAYOUT_JOBS
of them (default 6). The demo machine is the whole-program tests' one (demo_template.sh: made
once per build and day, under ctest by the demo_machine fixture), copied into a machine root
of the length it was made at.
TARVO_KEEP_TEST_ROOT=1 keeps those roots (their paths are printed).
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

SCREENS = [(1280, 1024), (1024, 768)]
LAYOUTS = [0, 1]
DESIGNS = ["TarvoRes00", "TarvoRes01", "TarvoRes02"]
# Windows whose buttons scroll past their edges (the guide's channel row moves with the grid).
SCROLLING = {"TarvoChannelView"}
# The sanitizer's default hold on freed memory (256 MB) and its 30-frame allocation stacks are
# a third of a run's processor time. Here a use after free is caught while the block is among
# the last 8 MB freed, and reports show 5 frames of where a block was made or freed.
ASAN_OPTIONS = "detect_leaks=0:quarantine_size_mb=8:malloc_context_size=5"
USER_KEY = "HKCU\\Software\\MORVANE\\TarvoFenView\\Settings"
# Makes the whole-program tests' demo machine once per build and day, and copies it.
DEMO_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo_template.sh")

# Each screen the user reaches, as driver steps, and the tree written there once the screen
# has settled: the staged change of screen mode done (the loop idle), the fade cover over a
# change of page gone; at the start the splash gone (it takes the first click), on the home
# screen its background music started.
SETTLED = "wait idle 30000\nwait gone class=TarvoFenFadeWnd 30000\n"
STEPS = ("wait class=TarvoFenView 30000\nwait gone class=TarvoFenSplashWnd 30000\n" + SETTLED +
         "tree tv-pages.json\n"
         "click id=1154\n" + SETTLED + "tree tv-reservations.json\n"
         "click id=1594\n" + SETTLED + "tree tv-manual.json\n"
         "click id=61204\n" + SETTLED + "tree dvd.json\n"
         "click id=61205\n" + SETTLED + "tree library.json\n"
         "click id=61222\n" + SETTLED + "wait class=TarvoBgMusicPlayer 30000\n" + "tree home.json\n"
         "quit\n")


def intersect(a, b):
    return [max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])]


def empty(r):
    return r[2] <= r[0] or r[3] <= r[1]


def inside(inner, outer):
    return inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def faults_of(tree, width, height):
    """The faults of one window tree: (text) lines."""
    by_handle = {w["handle"]: w for w in tree}
    main = [w for w in tree if w["class"] == "TarvoFenView" and w["parent"] is None]
    if not main:
        return ["no main window"]
    main_handle = main[0]["handle"]

    def chain(w):
        out = []
        while w["parent"] is not None:
            w = by_handle.get(w["parent"])
            if w is None:
                return None
            out.append(w)
        return out

    def label(w):
        return "%s %d %r at %s" % (w["class"], w["id"], w["text"], w["rect"])

    shown = []
    faults = []
    for w in tree:
        if w["class"] != "Button" or not w["visible"]:
            continue
        ancestors = chain(w)
        if not ancestors or ancestors[-1]["handle"] != main_handle:
            continue
        if not all(a["visible"] for a in ancestors):
            continue
        rect = w["rect"]
        # What shows of it: a button in a pane folded to nothing (a hidden bar) is not on screen.
        visible = rect
        for a in ancestors:
            visible = intersect(visible, a["rect"])
        if empty(visible):
            continue
        parent = ancestors[0]
        if not inside(visible, [0, 0, width, height]):
            faults.append("off the screen: " + label(w))
        elif visible != rect and parent["class"] not in SCROLLING:
            faults.append("cut by %s %d %s: %s" % (parent["class"], parent["id"], parent["rect"], label(w)))
        shown.append((w, visible))
    for i in range(len(shown)):
        for j in range(i + 1, len(shown)):
            if not empty(intersect(shown[i][1], shown[j][1])):
                faults.append("over each other: %s / %s" % (label(shown[i][0]), label(shown[j][0])))
    return faults


def machine_root(build):
    """A copy of the demo machine in a folder of its own, named as the template expects."""
    folder = os.path.join(os.environ.get("TMPDIR") or "/tmp", "tarvo-test-XXXXXX")
    root = subprocess.run(["mktemp", "-d", folder], check=True, stdout=subprocess.PIPE).stdout.decode().strip()
    subprocess.run([DEMO_TEMPLATE, build, root], check=True)
    return root


def run(build, work, width, height, layout, design):
    out = os.path.join(work, "%dx%d-%d-%s" % (width, height, layout, design))
    os.makedirs(out, exist_ok=True)
    root = machine_root(build)
    try:
        return drive(build, out, root, width, height, layout, design)
    finally:
        if os.environ.get("TARVO_KEEP_TEST_ROOT") == "1":
            print("%s: machine root %s" % (os.path.basename(out), root))
        else:
            shutil.rmtree(root, ignore_errors=True)


def drive(build, out, root, width, height, layout, design):
    env = dict(os.environ, TARVO_MACHINE_ROOT=root, ASAN_OPTIONS=ASAN_OPTIONS)
    lines = "%s\tm_MultLayout\tdword\t%d\n" % (USER_KEY, layout)
    for name in ("m_Res2DLLName", "m_NightResDLLName", "m_MidnightResDLLName"):
        lines += "%s\t%s\tsz\t%s.DLL\n" % (USER_KEY, name, design)
    subprocess.run([os.path.join(build, "bin", "reg"), "import", "-"], input=lines.encode(), env=env, check=True)
    with open(os.path.join(out, "steps.txt"), "w") as f:
        f.write(STEPS)
    env.update(TARVO_UI_BACKEND="headless", TARVO_UI_SCREEN="%dx%d" % (width, height),
               TARVO_UI_SCRIPT="steps.txt", TARVO_XDG_AUTOSTART_DIR=os.path.join(root, "xdg-autostart"))
    result = subprocess.run([os.path.join(build, "bin", "TarvoFenView")], cwd=out, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    faults = []
    if result.returncode != 0:
        faults.append("the program ended with %d: %s" % (result.returncode, result.stdout.decode(errors="replace")[-600:]))
    for screen in ("tv-pages", "tv-reservations", "tv-manual", "dvd", "library", "home"):
        path = os.path.join(out, screen + ".json")
        if not os.path.exists(path):
            faults.append("%s: no window tree" % screen)
            continue
        with open(path) as f:
            tree = json.load(f)
        faults += ["%s: %s" % (screen, x) for x in faults_of(tree, width, height)]
    return faults


def main():
    build = os.path.abspath(sys.argv[1])
    work = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="screen-layout-")
    os.makedirs(work, exist_ok=True)
    # Made (or found) once before the runs, which then only copy it.
    subprocess.run([DEMO_TEMPLATE, build], check=True)
    runs = [(w, h, layout, design) for w, h in SCREENS for layout in LAYOUTS for design in DESIGNS]
    jobs = max(1, int(os.environ.get("TARVO_LAYOUT_JOBS", "6")))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda r: run(build, work, *r), runs)
        total = 0
        for (width, height, layout, design), faults in zip(runs, results):
            name = "%dx%d layout %d %s" % (width, height, layout, design)
            for f in faults:
                print("%s: %s" % (name, f))
            total += len(faults)
    print("%d faults" % total)
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
