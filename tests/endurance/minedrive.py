"""Drives the headless `mine` host line by line and reads the saved progress it leaves.

The host runs with `--script -`: every line written to its standard input is answered by one line
on its standard output, "ok" or "error ...", once the line has run (a dump file is complete by
then). Its other output lines begin with "host:"; only answers are taken here. Lines are split at
line feeds alone (a carriage return inside a line is no line end of the protocol).
"""
import argparse
import fcntl
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import sys
import threading
import time

NO_AD_SERVER = "http://127.0.0.1:9/"
# The store file and what may lie beside it: a journal while a write is under way (a hot one after
# a kill, needed to read the file as it was), or a log and its index from an older version.
STORE_FILES = ("", "-journal", "-wal", "-shm")
MODES = ("EASY", "NORMAL", "HARD", "CRAZY")
FLAG_KEYS = {
    "EASY": "performance_all_data_easy_key",
    "NORMAL": "performance_all_data_normal_key",
    "HARD": "performance_all_data_hard_key",
}
DESIGN_W, DESIGN_H = 810, 1438
END_BANNERS = {"sorvik_stageclear.png": "clear", "sorvik_gameover.png": "game over"}
# The play screen's heading, "EASY STAGE 04": the board of the stage the records say comes next.
BOARD_HEADING = re.compile(r"^(EASY|NORMAL|HARD|CRAZY) STAGE (\d+)$")
LAST_STAGE = 10


class HostGone(Exception):
    """The host ended (or crashed) while it was being driven."""


class LineHost:
    def __init__(self, exe, workdir, store, seed, data=None, lang="en", draw=False, stderr_name="host.stderr",
                 store_faults=None):
        self.dump_path = os.path.join(workdir, "dump.json")
        self.stderr_path = os.path.join(workdir, stderr_name)
        args = [exe, "--headless", "--script", "-", "--store", store, "--seed", str(seed), "--lang", lang,
                "--ad-server", NO_AD_SERVER]
        if data:
            args += ["--data", data]
        if not draw:
            args.append("--no-draw")
        if store_faults:
            args += ["--store-faults", store_faults]
        self._stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._stderr,
                                     bufsize=0)

    def send(self, line):
        """Writes one line and returns its answer."""
        try:
            self.proc.stdin.write((line + "\n").encode("utf-8"))
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise HostGone(self.gone_text("its input closed at: " + line))
        while True:
            raw = self.proc.stdout.readline()
            if not raw:
                raise HostGone(self.gone_text("no answer to: " + line))
            answer = raw.decode("utf-8", errors="replace").rstrip("\n")
            # The host's own lines begin with "host:"; anything else that is not an answer is passed
            # over too (a library writing to standard output).
            if answer == "ok" or answer.startswith("error "):
                return answer

    def send_only(self, line):
        """Writes one line without waiting for its answer (to kill the host while it runs)."""
        try:
            self.proc.stdin.write((line + "\n").encode("utf-8"))
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def run(self, line):
        answer = self.send(line)
        if answer != "ok":
            raise AssertionError("the host answered '%s' to '%s'" % (answer, line))

    def dump(self):
        self.run("dump " + self.dump_path)
        with open(self.dump_path, encoding="utf-8") as f:
            return json.load(f)

    def quit(self):
        """Ends the run; returns the exit status."""
        try:
            self.send("quit")
        except HostGone:
            pass
        return self.wait()

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.wait()

    def wait(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        status = self.proc.wait()
        self.proc.stdout.close()
        self._stderr.close()
        return status

    def alive(self):
        return self.proc.poll() is None

    def stderr_tail(self, lines=30):
        try:
            with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def gone_text(self, what):
        status = self.proc.wait()
        return "the host ended with status %s (%s); its last lines:\n%s" % (status, what, self.stderr_tail())


# ---- A store that refuses writes for stretches of a run ----

STORE_FAULTS = ("locked", "full", "read-only", "read-only-folder", "io-error", "read-error", "second-game")
# The store's log lines, by what they tell.
STORE_LOG = {
    "refusals met": ("cannot open", "is read-only", "cannot take writes", "failed (", "is locked by another process"),
    "saved again": ("kept writes saved", "is open now"),
    "not saved by the end": ("could not be saved",),
}

# Holds the store's lock from another process for a while: the whole file (as at a launch, when the
# game cannot even read it), an exclusive transaction (no reader either), or the write lock only (a
# writer in the middle of a transaction).
LOCK_HOLDER = r"""
import fcntl, sqlite3, sys, time
path, how, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
if how == "file":
    f = open(path, "r+b")
    fcntl.lockf(f, fcntl.LOCK_EX)
else:
    db = sqlite3.connect(path, timeout=5, isolation_level=None)
    db.execute("BEGIN EXCLUSIVE" if how == "exclusive" else "BEGIN IMMEDIATE")
print("locked", flush=True)
time.sleep(seconds)
"""


# What a second game on the same store must say before it ends (with status 1, writing nothing).
SECOND_GAME_LINE = "another game is running on"


class StoreFaults:
    """Makes the store refuse writes for stretches: "locked" is a real lock held by another process;
    "full", "read-only", "read-only-folder", "io-error" and "read-error" are shown by the host's fault VFS
    (--store-faults FILE); "second-game" starts a second game on the same store, which must end at
    once, saying so, and leave the first one's records alone."""

    def __init__(self, kinds, work, rng, second_game=None):
        self.kinds = [k for k in kinds if k]
        self.second_game = second_game  # (mine, assets, lang) for "second-game"
        self.broken = []  # what a second game did wrong
        self.control = os.path.join(work, "store-faults")
        self.rng = rng
        self.injected = {k: 0 for k in self.kinds}
        self.holder = None
        self.timer = None
        # Readings taken before then may span a stretch: the writes it kept are saved together
        # afterwards, several games at once, so those readings are not judged game by game.
        self.quiet_since = 0.0
        self.log = {}
        self.mutex = threading.RLock()
        self.generation = 0
        self._write("none")

    def judging(self, since):
        """Whether a reading taken at `since` (time.monotonic) and one taken now span no stretch."""
        return since >= self.quiet_since

    def _quiet_after(self, seconds):
        self.quiet_since = max(self.quiet_since, time.monotonic() + seconds + 1.0)

    def host_option(self):
        """The control file to give the host, or None when no fault is ever injected."""
        return self.control if self.kinds else None

    def _write(self, word):
        # A stretch's timer ends it on its own thread while the next one may begin: one writer at
        # a time, each through a file of its own.
        with self.mutex:
            fresh = "%s.%d.new" % (self.control, threading.get_ident())
            with open(fresh, "w") as f:
                f.write(word + "\n")
            os.replace(fresh, self.control)

    @staticmethod
    def _game_holds(store):
        """Whether a game holds the store now (its lock on the side file is taken)."""
        try:
            with open(store + ".lock", "rb") as f:
                try:
                    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except OSError:
                    return True
                fcntl.flock(f, fcntl.LOCK_UN)
                return False
        except OSError:
            return False

    def _second_game(self, store):
        """A second game on the store while the first plays: it must end with status 1 and say so.
        Answers False when no first game held the store to begin with."""
        if not self._game_holds(store):
            return False
        mine, assets, lang = self.second_game
        second = subprocess.run([mine, "--headless", "--script", "-", "--store", store, "--data", assets, "--lang", lang,
                                 "--no-draw", "--ad-server", NO_AD_SERVER], input=b"frames 30\nquit\n",
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        said = second.stderr.decode("utf-8", errors="replace")
        # A first game killed while the second ran leaves the store free for it: not judged.
        refused = second.returncode == 1 and SECOND_GAME_LINE in said
        if not refused and self._game_holds(store):
            self.broken.append("a second game on the store ended with status %d, saying: %s" % (
                second.returncode, said.strip()[-300:]))
        return True

    def begin(self, store, seconds, at_launch, generation=None):
        """Starts a stretch of a fault chosen at random; returns its name (None when none could be)."""
        if not self.kinds:
            return None
        with self.mutex:  # a stretch begun later runs on a timer's thread
            if generation is not None and generation != self.generation:
                return None  # ended before its time came
            self._end_locked(cancel_timer=generation is None)
            kind = self.rng.choice(self.kinds)
            self._quiet_after(seconds)
            if kind == "second-game":
                if not self.second_game or at_launch or not self._second_game(store):
                    return None
            elif kind == "locked":
                if not os.path.exists(store):
                    return None
                holder = subprocess.Popen([sys.executable, "-c", LOCK_HOLDER, store, "file" if at_launch else "write",
                                           str(seconds)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.holder = holder
                if holder.stdout.readline().strip() != b"locked":
                    self._end_locked()
                    return None
            else:
                self._write(kind)
                self.timer = threading.Timer(seconds, self._write, ("none",))
                self.timer.daemon = True
                self.timer.start()
            self.injected[kind] += 1
            return kind

    def maybe_begin(self, store, share, later_within):
        """With the chance `share`, a stretch of 0.2-3 s in which the store refuses writes: from the
        launch (four times in ten) or from a moment of play within `later_within` seconds."""
        if not self.kinds or self.rng.random() >= share:
            return
        seconds = self.rng.uniform(0.2, 3.0)
        if self.rng.random() < 0.4:
            self.begin(store, seconds, at_launch=True)
        else:
            self.begin_later(store, self.rng.uniform(0, later_within), seconds)

    def begin_later(self, store, delay, seconds):
        """A stretch that starts after `delay` seconds, while the host plays."""
        if not self.kinds:
            return
        self.end()
        self._quiet_after(delay + seconds)
        self.timer = threading.Timer(delay, self.begin, (store, seconds, False, self.generation))
        self.timer.daemon = True
        self.timer.start()

    def end(self):
        """Ends the stretch now: the store can take writes again."""
        with self.mutex:
            self.generation += 1
            self._end_locked()

    def _end_locked(self, cancel_timer=True):
        if self.timer and cancel_timer:
            self.timer.cancel()
            self.timer = None
        if self.holder:
            self.holder.kill()
            self.holder.wait()
            self.holder.stdout.close()
            self.holder = None
        self._write("none")
        self.quiet_since = min(self.quiet_since, time.monotonic() + 1.0)

    def summary(self):
        return ", ".join("%s %d" % kv for kv in self.injected.items()) or "none"

    def tally(self, host):
        """Adds up what the host's log says of the store: refusals met, kept writes saved, writes
        that could not be saved by the end."""
        try:
            with open(host.stderr_path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if "KeyValueStore:" not in line:
                        continue
                    for name, marks in STORE_LOG.items():
                        if any(m in line for m in marks):
                            self.log[name] = self.log.get(name, 0) + 1
        except OSError:
            pass

    def log_summary(self):
        return ", ".join("%s %d" % (name, self.log.get(name, 0)) for name in STORE_LOG)


# ---- The scene as a player sees it ----

def nodes(tree, ancestors=()):
    """Every node of a dumped tree with its ancestors, depth first."""
    yield tree, ancestors
    for child in tree.get("children", []):
        yield from nodes(child, ancestors + (tree,))


def shown(node, ancestors):
    return node.get("visible", True) and all(a.get("visible", True) for a in ancestors)


def on_screen(x, y):
    return 0 <= x <= DESIGN_W and 0 <= y <= DESIGN_H


def inside_views(x, y, ancestors):
    # A scroll view shows only what lies inside its view rectangle (its position is its corner).
    for a in ancestors:
        if a.get("kind") == "ScrollView":
            w, h = a.get("w", 0) * a.get("sx", 1), a.get("h", 0) * a.get("sy", 1)
            if not (a["wx"] <= x <= a["wx"] + w and a["wy"] <= y <= a["wy"] + h):
                return False
    return True


class Screen:
    """What a dump offers to tap: closed panels (mines among them, as a player cannot tell), buttons
    (menu items and toggles), and the scroll views to drag. Written from the dump alone, so any
    screen, popup or menu the game shows is covered."""

    def __init__(self, dump):
        scene = dump.get("scene", {})
        self.closed = []   # (x, y, is_mine)
        self.buttons = []  # (x, y, name)
        self.views = []    # (x, y, w, h)
        self.classes = set()
        self.end_banner = None  # "clear" or "game over" while the play screen shows a game's end
        self.board = None       # (mode, stage) the play screen's heading shows
        for node, ancestors in nodes(scene):
            if "class" in node:
                self.classes.add(node["class"])
            heading = BOARD_HEADING.match(node.get("text", "")) if node.get("kind") == "Label" else None
            if heading:
                self.board = (heading.group(1), int(heading.group(2)))
            if not shown(node, ancestors):
                continue
            x, y = node.get("wx", -1), node.get("wy", -1)
            kind = node.get("kind")
            if kind == "Sprite" and node.get("image") in END_BANNERS:
                self.end_banner = END_BANNERS[node["image"]]
            if kind == "Sprite" and node.get("image", "").startswith("back_panel") and node.get("tag") in (1, 3):
                if on_screen(x, y) and inside_views(x, y, ancestors):
                    self.closed.append((x, y, node["tag"] == 3))
            elif kind in ("MenuItem", "Toggle"):
                if on_screen(x, y):
                    self.buttons.append((x, y, "%s:%s:%s" % (kind, node.get("tag"), node.get("image", ""))))
            elif kind == "ScrollView":
                self.views.append((x, y, node.get("w", 0) * node.get("sx", 1), node.get("h", 0) * node.get("sy", 1)))

    def signature(self):
        """Changes when what can be tapped changes (to tell a screen that does not move)."""
        return (len(self.closed), tuple(sorted(b[2] for b in self.buttons)), tuple(sorted(self.classes)))


class Player:
    """Chooses what to tap next, as a player might: mostly panels of the board, sometimes a button,
    a bare spot of the screen, a drag of the board, or a trip to the background. A careful player
    (chosen per game) never opens a mine, so games are cleared as well as lost."""

    def __init__(self, rng):
        self.rng = rng
        self.careful = False
        self.counts = {}

    def new_game(self):
        self.careful = self.rng.random() < 0.45

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def next_lines(self, screen):
        r = self.rng.random()
        if screen.closed and r < 0.70:
            choices = [p for p in screen.closed if not p[2]] if self.careful else screen.closed
            if choices:
                # A few panels at once, as a quick player taps them (one dump for them all).
                lines = []
                for x, y, _ in self.rng.sample(choices, min(len(choices), self.rng.choice((1, 1, 2, 3)))):
                    self.count("panel")
                    lines += ["tap %g %g" % (x, y), "frames %d" % self.rng.choice((1, 2, 5, 20))]
                return lines
        if screen.buttons and r < 0.90:
            x, y, name = self.rng.choice(screen.buttons)
            self.count("button " + name)
            return ["tap %g %g" % (x, y), "frames %d" % self.rng.choice((2, 10, 40))]
        if screen.views and r < 0.94:
            x, y, w, h = self.rng.choice(screen.views)
            sx, sy = x + self.rng.uniform(0.2, 0.8) * w, y + self.rng.uniform(0.2, 0.8) * h
            dx, dy = self.rng.uniform(-300, 300), self.rng.uniform(-300, 300)
            self.count("drag")
            return ["down %g %g" % (sx, sy), "move %g %g" % (sx + dx / 2, sy + dy / 2),
                    "move %g %g" % (sx + dx, sy + dy), "up %g %g" % (sx + dx, sy + dy), "frames 10"]
        if r < 0.985:
            self.count("tap anywhere")
            return ["tap %g %g" % (self.rng.uniform(0, DESIGN_W), self.rng.uniform(0, DESIGN_H)),
                    "frames %d" % self.rng.choice((2, 30))]
        self.count("background")
        return ["background", "frames 5", "foreground", "frames 5"]


# ---- Saved progress ----

# The stage in play, saved by the game as it changes (empty or absent: none).
SAVED_STAGE_KEY = "mine.stage_in_play"


def read_store(path):
    """The key-value table as a dict (empty when there is no store yet)."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(path, timeout=5)
    try:
        return {k: v for k, v in db.execute("select key, value from kv")}
    except sqlite3.OperationalError:
        return {}
    finally:
        db.close()


def integrity(path):
    db = sqlite3.connect(path, timeout=5)
    try:
        return ";".join(row[0] for row in db.execute("PRAGMA integrity_check"))
    finally:
        db.close()


def as_int(kv, key, default):
    try:
        return int(kv.get(key, default))
    except (TypeError, ValueError):
        return default


def mode_values(kv, mode):
    return {
        "play": as_int(kv, "KEY_PLAY_COUNT_" + mode, 0),
        "clear": as_int(kv, "KEY_CLEAR_COUNT_" + mode, 0),
        "victory": as_int(kv, "KEY_VICTORY_COUNT_" + mode, 0),
        "defeat": as_int(kv, "KEY_DEFEAT_COUNT_" + mode, 0),
        "victory_longest": as_int(kv, "KEY_VICTIRY_SAVE_" + mode, 0),
        "defeat_longest": as_int(kv, "KEY_DEFEAT_SAVE_" + mode, 0),
        "stage": as_int(kv, "KEY_CLEAR_STAGE_" + mode, 1),
        "best": as_int(kv, "KEY_BEST_TIME_" + mode, -1),
    }


# Values that only ever grow, whatever happens to the process.
def growing_values(kv):
    out = {"points": as_int(kv, "KEY_TOTAL_POINT", 0)}
    for mode in MODES:
        v = mode_values(kv, mode)
        for name in ("play", "clear", "victory_longest", "defeat_longest"):
            out[name + " " + mode] = v[name]
    return out


def unlocked(kv):
    """The set of (mode, id) achievements unlocked."""
    out = set()
    for mode, key in FLAG_KEYS.items():
        for i, ch in enumerate(str(kv.get(key, ""))):
            if ch == "1":
                out.add((mode, i))
    return out


def games_started(kv):
    return sum(mode_values(kv, m)["play"] for m in MODES)


def finished_games(kv, before):
    """Games finished between two readings: clears plus game overs (a game over always raises the
    current losing streak, a clear always raises the clear count)."""
    n = 0
    for mode in MODES:
        a, b = mode_values(before, mode), mode_values(kv, mode)
        n += b["clear"] - a["clear"]
        if b["defeat"] > a["defeat"]:
            n += 1
    return n


class TitleRule:
    """The title a point total earns: the count rule over the title table's "point" values."""

    def __init__(self, assets, lang="en"):
        with open(os.path.join(assets, "title.json" if lang == "ja" else "title_en.json"), encoding="utf-8") as f:
            self.points = [int(p) for p in json.load(f)["1"]["point"]]

    def title_for(self, points):
        n = len(self.points)
        return n - 1 - sum(1 for k in range(n - 1, 0, -1) if self.points[k] > points)


def clear_points(assets, lang="en"):
    """The points of achievement 0 (met by every clear) in each mode that has achievements."""
    out = {}
    for mode in FLAG_KEYS:
        name = "performance_%s%s.json" % (mode.lower(), "" if lang == "ja" else "_en")
        with open(os.path.join(assets, name), encoding="utf-8") as f:
            out[mode] = int(json.load(f)["1"]["getpt"][1])
    return out


def stage_after_clear(stage):
    return stage + 1 if 1 <= stage < 10 else 1


def game_end_faults(kv, earlier, paid_by_a_clear=None):
    """Records of a game's end left half written: `kv` must show, for each mode, either nothing
    finished since `earlier`, or one whole clear, or one whole game over. A clear advances the
    stage, counts the clear, offers the best time, extends the winning streak, ends the losing one
    and (EASY to HARD) unlocks or meets achievement 0 and pays its points; a game over extends the
    losing streak, ends the winning one, sends the mode back to stage 1 and counts toward the
    review prompt. More than one game of a mode between the readings is not judged (a store that
    refused writes for a while may save the games of several modes at once)."""
    faults = []
    game_overs = []
    for mode in MODES:
        a, b = mode_values(earlier, mode), mode_values(kv, mode)
        cleared = b["clear"] - a["clear"]
        if cleared == 1:
            what = "%s: a clear" % mode
            if b["stage"] != stage_after_clear(a["stage"]):
                faults.append("%s left the next stage at %d after %d" % (what, b["stage"], a["stage"]))
            if (b["victory"], b["defeat"]) != (a["victory"] + 1, 0):
                faults.append("%s left the streaks at (%d, %d) after (%d, %d)" % (
                    what, b["victory"], b["defeat"], a["victory"], a["defeat"]))
            if b["best"] == -1:
                faults.append("%s left no best time" % what)
            if mode in FLAG_KEYS:
                if not str(kv.get(FLAG_KEYS[mode], "")).startswith("1"):
                    faults.append("%s left achievement 0 locked" % what)
                pay = (paid_by_a_clear or {}).get(mode, 0)
                got = as_int(kv, "KEY_TOTAL_POINT", 0) - as_int(earlier, "KEY_TOTAL_POINT", 0)
                if got < pay:
                    faults.append("%s paid %d points (at least %d expected)" % (what, got, pay))
        elif cleared == 0 and b["defeat"] == a["defeat"] + 1:
            what = "%s: a game over" % mode
            if b["victory"] != 0 or b["stage"] != 1:
                faults.append("%s left the winning streak at %d and the next stage at %d" % (
                    what, b["victory"], b["stage"]))
            game_overs.append(mode)
        elif cleared == 0:
            for name in ("stage", "victory", "defeat", "victory_longest", "defeat_longest", "best"):
                if a[name] != b[name]:
                    faults.append("%s: %s changed from %d to %d with no game finished" % (
                        mode, name, a[name], b[name]))
    if game_overs:
        # Each game over counts one toward the review prompt, which stops at 20 until it is answered.
        count, was = as_int(kv, "GameOverCnt", 0), as_int(earlier, "GameOverCnt", 0)
        n = len(game_overs)
        expected = 20 if was == 20 or (was < 20 and was + n >= 20) else was + n
        if count != expected:
            faults.append("%s: %s took the review counter from %d to %d" % (
                " and ".join(game_overs), "a game over" if n == 1 else "%d game overs" % n, was, count))
    return faults


def record_faults(kv, earlier, title_rule=None, paid_by_a_clear=None, game_by_game=True):
    """What is wrong with the records of `kv`, read after `earlier` (both dicts of the store).
    Without `game_by_game` the readings may be several games apart in one mode (a store that
    refused writes saves them together): each game's end is then not judged on its own."""
    faults = []
    for mode in MODES:
        v = mode_values(kv, mode)
        if v["clear"] > v["play"]:
            faults.append("%s: clears %d > plays %d" % (mode, v["clear"], v["play"]))
        if v["victory"] > v["victory_longest"]:
            faults.append("%s: winning streak %d > longest %d" % (mode, v["victory"], v["victory_longest"]))
        if v["defeat"] > v["defeat_longest"]:
            faults.append("%s: losing streak %d > longest %d" % (mode, v["defeat"], v["defeat_longest"]))
        if v["victory"] and v["defeat"]:
            faults.append("%s: both streaks running (%d, %d)" % (mode, v["victory"], v["defeat"]))
        if not 1 <= v["stage"] <= 10:
            faults.append("%s: next stage %d" % (mode, v["stage"]))
        old = mode_values(earlier, mode)
        if old["best"] != -1 and (v["best"] == -1 or v["best"] > old["best"]):
            faults.append("%s: best time went from %d to %d" % (mode, old["best"], v["best"]))
    faults += growth_faults(kv, earlier)
    if game_by_game:
        faults += game_end_faults(kv, earlier, paid_by_a_clear)
    if title_rule is not None:
        points, title = as_int(kv, "KEY_TOTAL_POINT", 0), as_int(kv, "KEY_TITLE_NO", 1)
        if title != title_rule.title_for(points):
            faults.append("title %d for %d points (the table gives %d)" % (title, points, title_rule.title_for(points)))
    return faults


class StageShown:
    """The stage the game must show next in each mode, from what it showed: the board it showed,
    one more after its clear (the first after the last), the first after a game over. A board of
    another stage is a record moved backwards (or forwards) by something other than the rules."""

    def __init__(self):
        self.next = {}
        self.board = None

    def launch(self, kv):
        """At a launch: the store, with every earlier game saved, says where each mode stands."""
        self.next = {m: mode_values(kv, m)["stage"] for m in MODES}
        self.board = None

    def saw(self, screen):
        """Checks a screen; answers a fault or None."""
        fault = None
        if screen.board and screen.board != self.board and not screen.end_banner:
            mode, stage = screen.board
            if stage != self.next.get(mode, stage):
                fault = "the board shown is %s stage %d, but the game's own records lead to stage %d" % (
                    mode, stage, self.next[mode])
        if screen.board:
            self.board = screen.board
        if screen.end_banner and self.board:
            mode, stage = self.board
            self.next[mode] = (1 if stage >= LAST_STAGE else stage + 1) if screen.end_banner == "clear" else 1
        if not screen.board:
            self.board = None
        return fault


def backwards_count(faults):
    """How many of the faults are a record that moved backwards (a counter, a best time, a flag)."""
    marks = ("went back", "best time went", "achievement flags cleared", "the board shown is")
    return sum(any(m in f for m in marks) for f in faults)


def growth_faults(kv, earlier):
    """Counters that went backwards and achievement flags that were cleared."""
    faults = []
    now, then = growing_values(kv), growing_values(earlier)
    for name, value in then.items():
        if now[name] < value:
            faults.append("%s went back from %d to %d" % (name, value, now[name]))
    lost = unlocked(earlier) - unlocked(kv)
    if lost:
        faults.append("achievement flags cleared: %s" % sorted(lost))
    return faults


def seeded(seed):
    return random.Random(seed)


class Round:
    """What a round of a harness starts with: its folder and store (emptied unless kept), the
    seeded choices, a player, and the rules its records are judged by."""

    def __init__(self, args, prefix, keep_store=False):
        self.work = args.workdir or tempfile.mkdtemp(prefix=prefix)
        os.makedirs(self.work, exist_ok=True)
        self.store = os.path.join(self.work, "progress.sqlite")
        if not keep_store:
            for suffix in STORE_FILES:
                if os.path.exists(self.store + suffix):
                    os.remove(self.store + suffix)
        self.rng = seeded(args.seed)
        self.player = Player(self.rng)
        self.title_rule = TitleRule(args.assets, args.lang)
        self.paid = clear_points(args.assets, args.lang)


def harness_arguments(doc, count_option, count_default, count_help, workdir_help):
    """The options both harnesses take, with the count of what one round plays (runs, games)."""
    p = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    p.add_argument("--mine", required=True, help="the mine host binary")
    p.add_argument("--assets", required=True, help="the built assets directory")
    p.add_argument(count_option, type=int, default=count_default, help=count_help)
    p.add_argument("--seconds", type=float, default=float("inf"), help="stop after this long")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--lang", default="en", choices=("en", "ja"))
    p.add_argument("--workdir", help=workdir_help)
    p.add_argument("--progress", action="store_true")
    p.add_argument("--store-faults", default="",
                   help="comma list of %s: stretches of the run meet a store that refuses writes" % ", ".join(STORE_FAULTS))
    p.add_argument("--fault-share", type=float, default=0.5, help="share of runs or launches that meet one (default 0.5)")
    return p


def store_faults(args, work, rng):
    kinds = [k for k in args.store_faults.split(",") if k]
    for k in kinds:
        if k not in STORE_FAULTS:
            raise SystemExit("--store-faults: unknown fault %r (known: %s)" % (k, ", ".join(STORE_FAULTS)))
    return StoreFaults(kinds, work, rng, second_game=(args.mine, args.assets, args.lang))


def report_faults(faults, work, args):
    """Prints every fault; a round without one leaves nothing behind unless --workdir kept it."""
    for fault in faults:
        print("FAULT: " + fault)
    if not faults and not args.workdir:
        shutil.rmtree(work, ignore_errors=True)
