#!/usr/bin/env python3
"""The game's window measured from outside, on a private Xvfb (run by hand, not by CI).

For each window size and each screen at rest, several runs of the Release `mine` (each a first
launch on a fresh store, offline, one seed) through `window_probe`, which records:
  exec -> map -> first painted frame (and the blank time between the two),
  RSS, private and private dirty memory at 3 s,
  CPU of the game and of the X server over 10 s at rest (3 s to 13 s after exec),
  frames the game ran, drew and swapped a second over the same stretch,
and prints a table of min / median / max.

    python3 bench/window_rest.py [--build build/bench] [--runs 5] [--quick]

The screens: the title menu (where the launch leads, after the splash), the EASY board before its
first tap, and the board with panels opened by a tap (its clock then runs: one frame a second).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

SIZES = [(405, 719), (810, 1438)]
# The screens at rest: what the launch leads to (the title menu, after the splash), the EASY board
# before its first tap (a still board), and the board after an opening tap at its centre, whose
# clock then runs (one frame a second changes). The way to the board comes from window_probe,
# which has it from the tests.
SCREENS = [("title menu", None), ("still board", "board"), ("board, clock running", "tapped")]
COLUMNS = [
    ("map_ms", "exec -> map (ms)", 1),
    ("paint_ms", "exec -> first paint (ms)", 1),
    ("blank_ms", "mapped but blank (ms)", 1),
    ("rss_mib", "RSS at 3 s (MiB)", 1),
    ("private_mib", "private at 3 s (MiB)", 1),
    # Private counts shared libraries' code that no other process happens to map (it varies with
    # what else runs); private dirty is what the game itself has written, and holds steady.
    ("private_dirty_mib", "private dirty at 3 s (MiB)", 1),
    ("cpu_pct", "CPU at rest (% of a core)", 2),
    ("xserver_cpu_pct", "X server CPU (%)", 2),
    ("run_per_s", "frames run /s", 1),
    ("drawn_per_s", "frames drawn /s", 2),
    ("swapped_per_s", "frames swapped /s", 2),
]


def start_xvfb():
    """A private X server on a display it picks itself; (process, display)."""
    read, write = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1600x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            if not c:
                break
            number += c
    if not number.strip():
        proc.kill()
        sys.exit("window_rest: Xvfb did not start")
    return proc, ":" + number.decode().strip()


def one_run(build, display, xserver_pid, size, script_text, work):
    store = os.path.join(work, "store.sqlite")
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    args = [os.path.join(build, "hosts/mine/mine"), "--data", os.path.join(build, "assets"), "--store", store,
            "--offline", "--seed", "1", "--frame", "%dx%d" % size]
    if script_text:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write(script_text)
        args += ["--script", script]
    probe = [os.path.join(build, "bench/window/window_probe"), "--xserver-pid", str(xserver_pid),
             "--memory-at", "3", "--rest-from", "3", "--rest-to", "13", "--"] + args
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    out = subprocess.run(probe, env=env, capture_output=True, text=True, timeout=60)
    values = {}
    for pair in out.stdout.split():
        key, _, value = pair.partition("=")
        values[key] = float(value)
    if out.returncode != 0 or "paint_ms" not in values:
        print("  a run failed: %s %s" % (out.stdout.strip(), out.stderr.strip()), file=sys.stderr)
        return None
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench", help="a Release build directory (default build/bench)")
    parser.add_argument("--runs", type=int, default=5, help="runs per window size and screen (default 5)")
    parser.add_argument("--quick", action="store_true", help="one size, the launch screen only")
    a = parser.parse_args()
    for needed in ("hosts/mine/mine", "bench/window/window_probe", "assets/stage_easy.json"):
        if not os.path.exists(os.path.join(a.build, needed)):
            sys.exit("window_rest: %s is missing in %s (cmake --build %s)" % (needed, a.build, a.build))
    if not shutil.which("Xvfb"):
        sys.exit("window_rest: Xvfb is not installed")

    probe = os.path.join(a.build, "bench/window/window_probe")
    board = subprocess.run([probe, "--board-script"], capture_output=True, text=True, check=True).stdout
    scripts = {"board": board, "tapped": board + "tap 405 719\n"}

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="window-rest-")
    rows = []
    try:
        sizes = SIZES[:1] if a.quick else SIZES
        screens = SCREENS[:1] if a.quick else SCREENS
        for size in sizes:
            for name, which in screens:
                script = scripts.get(which, "")
                label = "%dx%d, %s" % (size[0], size[1], name)
                print("%s: %d runs" % (label, a.runs), file=sys.stderr)
                runs = [r for r in (one_run(a.build, display, xvfb.pid, size, script, work) for _ in range(a.runs)) if r]
                rows.append((label, runs))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    # One table a window size and screen: a line a measure, min / median / max over the runs.
    for label, runs in rows:
        print("\n%s (%d runs)\n" % (label, len(runs)))
        print("| measure | min | median | max |")
        print("|---|---|---|---|")
        for key, title, digits in COLUMNS:
            values = [r[key] for r in runs if key in r]
            if not values:
                continue
            f = "%%.%df" % digits
            print("| %s | %s | %s | %s |" % (title, f % min(values), f % statistics.median(values), f % max(values)))


if __name__ == "__main__":
    main()
