#!/usr/bin/env python3
"""The game's window measured from outside, beside the floor, on a private Xvfb (run by hand, not by CI).

The floor (bench/window/floor_window) opens its window the way the game does (SDL2, a GLES 2
context over EGL), clears it once, swaps and waits for events: what SDL and the GL driver cost
before any game code. Rounds are interleaved: each round runs, for each window size, the floor
once and the Release `mine` once on every screen (each a first launch on a fresh store, offline,
one seed), all through `window_probe`, which records
  exec -> map -> first painted frame (and the blank time between the two),
  RSS, private and private dirty memory at 3 s,
  CPU of the program and of the X server over 10 s at rest (3 s to 13 s after exec),
  frames run, drawn and swapped a second over the same stretch.
Each measure is printed for ours and the floor, and as ours / floor and ours - floor taken pair by
pair (a run of ours against the floor's run of the same round and size), min / median / max. The
textured floor (floor_window --textured: the same window drawing one textured, blended,
full-window quad, what the software driver costs to draw any textured picture) is printed beside
it, with ours / textured floor.

Two more measures follow the rounds:
  the screens visited in turn: one window launch goes title -> how-to (all five pages) -> title ->
  record -> title -> how-to -> title -> EASY board -> title, and the private dirty memory is read
  while each screen rests; each is printed beside the title's at the start;
  the simulated buffer ages: the headless host on a swap chain of 1, 2 and 3 buffers
  (`mine --headless --buffers N --frame-stats`) on a board whose clock runs for 20 s; printed are
  the pictures drawn a clock tick and the share of the frame's pixels each redrew and damaged.

    python3 bench/window_rest.py [--build build/bench] [--runs 5] [--quick]

The screens: the title menu (where the launch leads, after the splash), the EASY board before its
first tap (a still board), the record screen, the how-to, and the board after an opening tap at
its centre, whose clock then runs (one changed picture a second). Xvfb has a black root (-br), so
a window counts as painted only once it shows a picture.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [(405, 719), (810, 1438)]
# Taps on the title menu (design units): the record button, the how-to button. A second after a
# tap the new screen has slid in and rests.
RECORD_TAP = "tap 405 389\nwait 1\n"
HOWTO_TAP = "tap 275 180\nwait 1\n"
SCREENS = ["title menu", "still board", "record screen", "how-to", "board, clock running"]
COLUMNS = [
    ("map_ms", "exec -> map (ms)", 1),
    ("paint_ms", "exec -> first paint (ms)", 1),
    ("blank_ms", "mapped but blank (ms)", 1),
    ("rss_mib", "RSS at 3 s (MiB)", 1),
    ("private_mib", "private at 3 s (MiB)", 1),
    # Private counts shared libraries' code that no other process happens to map (it varies with
    # what else runs); private dirty is what the program itself has written, and holds steady.
    ("private_dirty_mib", "private dirty at 3 s (MiB)", 1),
    ("cpu_pct", "CPU at rest (% of a core)", 2),
    ("xserver_cpu_pct", "X server CPU (%)", 2),
    ("run_per_s", "frames run /s", 2),
    ("drawn_per_s", "frames drawn /s", 2),
    ("swapped_per_s", "frames swapped /s", 2),
]


def start_xvfb():
    """A private X server with a black root on a display it picks itself; (process, display)."""
    read, write = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1600x24", "-br", "-nolisten", "tcp"],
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


def one_run(program, build, display, xserver_pid, size, script_text, work, extra=()):
    store = os.path.join(work, "store.sqlite")
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    args = [program, "--data", os.path.join(build, "assets"), "--store", store,
            "--offline", "--seed", "1", "--frame", "%dx%d" % size] + list(extra)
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


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def spread(values, digits):
    if not values:
        return "–"
    f = "%%.%df" % digits
    return "%s / %s / %s" % (f % min(values), f % statistics.median(values), f % max(values))


def print_table(label, triples):
    """triples: (ours, floor, textured floor) run values of one size and screen."""
    print("\n%s (%d runs)\n" % (label, len(triples)))
    print("| measure | ours | floor | ours ÷ floor | ours − floor | textured floor | ours ÷ textured |")
    print("|---|---|---|---|---|---|---|")
    for key, title, digits in COLUMNS:
        ours = [o[key] for o, _, _ in triples if key in o]
        floor = [f[key] for _, f, _ in triples if key in f]
        textured = [t[key] for _, _, t in triples if t and key in t]
        both = [(o[key], f[key]) for o, f, _ in triples if key in o and key in f]
        ratios = [a / b for a, b in both if b > 0]
        diffs = [a - b for a, b in both]
        over_textured = [o[key] / t[key] for o, _, t in triples if t and key in o and key in t and t[key] > 0]
        if not ours:
            continue
        print("| %s | %s | %s | %s | %s | %s | %s |" % (title, spread(ours, digits), spread(floor, digits),
                                                        spread(ratios, 2), spread(diffs, digits),
                                                        spread(textured, digits), spread(over_textured, 2)))


def private_dirty_mib(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                if line.startswith("Private_Dirty:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


# The screens in turn: (name, script lines that lead there). Each stretch rests VISIT_REST seconds
# after its lines, and the memory is read in the middle of the rest.
VISIT_REST = 2.0
PAGES = "tap 772 724\nwait 0.6\n" * 4


def visits_run(build, display, work, title_script, board_script):
    mine = os.path.join(build, "hosts/mine/mine")
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    back = "back\nwait 1\n"
    steps = [("title at start", ""), ("how-to (page 5)", HOWTO_TAP + PAGES), ("title", back),
             ("record screen", RECORD_TAP), ("title", back), ("how-to (page 5)", HOWTO_TAP + PAGES),
             ("title", back), ("EASY board", board_script.split(title_script, 1)[-1]),
             ("title", "back\nwait 0.5\ntap 404 634\nwait 1\n")]  # the pause popup's way to the title
    script = title_script
    for _, lines in steps:
        script += lines + "wait %.1f\n" % VISIT_REST
    script += "quit\n"
    path = os.path.join(work, "visits.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    # The window runs the script in real time: each reading is taken when the script's waits so
    # far, and half the rest, have passed.
    proc = subprocess.Popen([mine, "--data", os.path.join(build, "assets"), "--store", os.path.join(work, "s.sqlite"),
                             "--offline", "--seed", "1", "--script", path], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    seconds, readings = 0.0, []
    for (name, lines) in [(n, (title_script if i == 0 else "") + l) for i, (n, l) in enumerate(steps)]:
        for line in lines.splitlines():
            if line.startswith("wait "):
                seconds += float(line.split()[1])
        seconds += VISIT_REST / 2
        delay = start + 0.5 + seconds - time.monotonic()  # half a second for the launch
        if delay > 0:
            time.sleep(delay)
        readings.append((name, private_dirty_mib(proc.pid)))
        seconds += VISIT_REST / 2
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
    return readings


def ages_run(build, work, board_script):
    """Per buffer count: (pictures a tick, share redrawn, share damaged), over 20 s of a running clock."""
    mine = os.path.join(build, "hosts/mine/mine")
    results = {}
    for buffers in (1, 2, 3):
        stats = os.path.join(work, "ages%d.stats" % buffers)
        if os.path.exists(stats):
            os.remove(stats)
        script = os.path.join(work, "ages.txt")
        with open(script, "w") as f:
            f.write(board_script + "tap 405 719\nwait 2\nwait 20\nquit\n")
        subprocess.run([mine, "--headless", "--data", os.path.join(build, "assets"), "--store",
                        os.path.join(work, "ages%d.sqlite" % buffers), "--offline", "--seed", "1", "--frame", "405x719",
                        "--buffers", str(buffers), "--frame-stats", stats, "--script", script],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)
        rows = []
        with open(stats) as f:
            for line in f:
                frame, age, redrawn, damaged, pixels = (int(v) for v in line.split())
                rows.append((frame, redrawn, damaged, pixels))
        last = rows[-1][0]
        ticks = [r for r in rows if r[0] > last - 20 * 60]  # the last 20 s: the clock alone
        results[buffers] = (len(ticks) / 20.0, sum(r[1] for r in ticks) / len(ticks) / ticks[0][3],
                            sum(r[2] for r in ticks) / len(ticks) / ticks[0][3])
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench", help="a Release build directory (default build/bench)")
    parser.add_argument("--runs", type=int, default=5, help="rounds (default 5)")
    parser.add_argument("--quick", action="store_true", help="one size (405 x 719) only")
    parser.add_argument("--no-extras", action="store_true", help="leave out the screens in turn and the simulated ages")
    a = parser.parse_args()
    for needed in ("hosts/mine/mine", "bench/window/window_probe", "bench/window/floor_window", "assets/stage_easy.json"):
        if not os.path.exists(os.path.join(a.build, needed)):
            sys.exit("window_rest: %s is missing in %s (cmake --build %s)" % (needed, a.build, a.build))
    if not shutil.which("Xvfb"):
        sys.exit("window_rest: Xvfb is not installed")

    probe = os.path.join(a.build, "bench/window/window_probe")
    mine = os.path.join(a.build, "hosts/mine/mine")
    floor_program = os.path.join(a.build, "bench/window/floor_window")
    board = subprocess.run([probe, "--board-script"], capture_output=True, text=True, check=True).stdout
    title = subprocess.run([probe, "--title-script"], capture_output=True, text=True, check=True).stdout
    scripts = {"title menu": "", "still board": board, "record screen": title + RECORD_TAP,
               "how-to": title + HOWTO_TAP, "board, clock running": board + "tap 405 719\n"}

    sizes = SIZES[:1] if a.quick else SIZES
    load_before = load_average()
    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="window-rest-")
    pairs = {(size, screen): [] for size in sizes for screen in SCREENS}
    try:
        for round_no in range(a.runs):
            for size in sizes:
                print("round %d, %dx%d (load %s)" % (round_no + 1, size[0], size[1], load_average()), file=sys.stderr)
                floor = one_run(floor_program, a.build, display, xvfb.pid, size, "", work)
                textured = one_run(floor_program, a.build, display, xvfb.pid, size, "", work, ["--textured"])
                for screen in SCREENS:
                    ours = one_run(mine, a.build, display, xvfb.pid, size, scripts[screen], work)
                    if ours and floor:
                        pairs[(size, screen)].append((ours, floor, textured))
        visits = [] if a.no_extras else visits_run(a.build, display, work, title, board)
        ages = {} if a.no_extras else ages_run(a.build, work, board)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    print("load average (1, 5, 15 min): %s before, %s after; %d cores" % (load_before, load_average(), os.cpu_count()))
    print("each cell: min / median / max")
    for size in sizes:
        for screen in SCREENS:
            print_table("%dx%d, %s" % (size[0], size[1], screen), pairs[(size, screen)])
    if visits:
        print("\nThe screens visited in turn (405x719 window, one launch): private dirty (MiB)\n")
        print("| screen | private dirty | − title at start |")
        print("|---|---|---|")
        first = visits[0][1]
        for name, mib in visits:
            print("| %s | %s | %s |" % (name, "–" if mib is None else "%.1f" % mib,
                                        "–" if mib is None or first is None else "%+.1f" % (mib - first)))
    if ages:
        print("\nSimulated buffer ages (headless 405x719, a board whose clock runs, 20 s)\n")
        print("| buffers | pictures a second | share redrawn a picture | ÷ 1 buffer | share damaged a picture |")
        print("|---|---|---|---|---|")
        for buffers, (per_second, redrawn, damaged) in sorted(ages.items()):
            print("| %d | %.2f | %.4f %% | %.2f | %.4f %% |" % (buffers, per_second, 100 * redrawn,
                                                               redrawn / ages[1][1] if ages[1][1] else 0, 100 * damaged))


if __name__ == "__main__":
    main()
