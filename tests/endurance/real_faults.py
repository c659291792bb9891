#!/usr/bin/env python3
"""Real store faults, by hand and as root (the test suite cannot mount file systems): each fault is
made for real on a store holding a player's progress (a full tmpfs, a read-only bind mount, an
immutable folder or file, another process's whole-file lock or exclusive transaction, a folder a
non-root player cannot write in), the headless game is launched into it and played until a game
ends, the fault ends during the game, and the game quits. Afterwards no record may have moved
backwards (points, clears, plays, streaks, best times, title) and the game played must be in the
file.

    real_faults.py --mine BUILD/hosts/mine/mine --assets BUILD/assets [--faults tmpfs-full,...]

Exit status 0 when every fault left the records whole."""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import minedrive as md

FAULTS = ("tmpfs-full", "read-only-mount", "immutable-folder", "immutable-file", "whole-file-lock",
          "exclusive-transaction", "non-root-read-only-folder", "non-root-read-only-file")

# A player's progress: a few stages of each mode cleared, points and the title they earn.
PROGRESS = {
    "KEY_PLAY_COUNT_EASY": 9, "KEY_CLEAR_COUNT_EASY": 4, "KEY_CLEAR_STAGE_EASY": 4,
    "KEY_VICTORY_COUNT_EASY": 0, "KEY_DEFEAT_COUNT_EASY": 1, "KEY_VICTIRY_SAVE_EASY": 3,
    "KEY_DEFEAT_SAVE_EASY": 2, "KEY_BEST_TIME_EASY": 40, "KEY_TOTAL_POINT": 770,
}

def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def write_progress(store, title_rule, logged):
    db = sqlite3.connect(store)
    if logged:
        db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)")
    values = dict(PROGRESS, KEY_TITLE_NO=title_rule.title_for(PROGRESS["KEY_TOTAL_POINT"]))
    db.executemany("INSERT OR REPLACE INTO kv VALUES(?, ?)", values.items())
    db.commit()
    db.close()


class Fault:
    """Makes one fault on the folder `folder` holding `store`; end() takes it away."""

    def __init__(self, kind, folder, store):
        self.kind, self.folder, self.store = kind, folder, store
        self.holder = None
        self.user = None  # run the game as this user
        self.over = False

    def begin(self):
        k, d, s = self.kind, self.folder, self.store
        if k == "tmpfs-full":
            keep = os.path.join(os.path.dirname(d), "keep.sqlite")  # beside the folder the mount hides
            shutil.copyfile(s, keep)
            run("mount", "-t", "tmpfs", "-o", "size=1M", "tmpfs", d)
            shutil.copyfile(keep, s)
            os.remove(keep)
            subprocess.run(["dd", "if=/dev/zero", "of=" + os.path.join(d, "filler"), "bs=4k"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elif k == "read-only-mount":
            run("mount", "--bind", d, d)
            run("mount", "-o", "remount,ro,bind", d)
        elif k == "immutable-folder":
            run("chattr", "+i", d)
        elif k == "immutable-file":
            run("chattr", "+i", s)
        elif k in ("whole-file-lock", "exclusive-transaction"):
            self.holder = subprocess.Popen([sys.executable, "-c", md.LOCK_HOLDER, s,
                                            "file" if k == "whole-file-lock" else "exclusive", "60"],
                                           stdout=subprocess.PIPE)
            self.holder.stdout.readline()
        elif k.startswith("non-root"):
            self.user = "nobody"
            os.chmod(os.path.dirname(d), 0o777)
            run("chown", "-R", "nobody:nogroup", d)
            if k == "non-root-read-only-folder":
                os.chmod(d, 0o555)
            else:
                os.chmod(s, 0o444)

    def end(self):
        if self.over:
            return
        self.over = True
        k, d, s = self.kind, self.folder, self.store
        if k == "tmpfs-full":
            os.remove(os.path.join(d, "filler"))
        elif k == "read-only-mount":
            run("mount", "-o", "remount,rw,bind", d)
        elif k == "immutable-folder":
            run("chattr", "-i", d)
        elif k == "immutable-file":
            run("chattr", "-i", s)
        elif self.holder:
            self.holder.kill()
            self.holder.wait()
        elif k == "non-root-read-only-folder":
            os.chmod(d, 0o755)
        elif k == "non-root-read-only-file":
            os.chmod(s, 0o644)

    def unmount(self):
        if self.kind in ("tmpfs-full", "read-only-mount"):
            if self.kind == "tmpfs-full":
                shutil.copyfile(self.store, os.path.join(os.path.dirname(self.folder), "after.sqlite"))
            run("umount", self.folder)
            if self.kind == "tmpfs-full":
                shutil.move(os.path.join(os.path.dirname(self.folder), "after.sqlite"), self.store)


def play_through(args, fault, work, store, rng):
    """Launches the game into the fault, plays until a game ends (ending the fault on the way), and
    quits. Answers what the screen showed ending and the exit status."""
    exe = args.mine
    if fault.user:
        wrapper = os.path.join(work, "as-" + fault.user)
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec setpriv --reuid=%s --regid=nogroup --clear-groups %s \"$@\"\n" % (fault.user, exe))
        os.chmod(wrapper, 0o755)
        exe = wrapper
    host = md.LineHost(exe, work, store, seed=11, data=args.assets, lang="en")
    ended = []
    try:
        host.run("frames 30")

        def to_board():
            host.run("wait 1.2")
            host.run("tap 215 669")  # EASY, at the stage the store says
            host.run("frames 30")
            return [n.get("text") for n, _ in md.nodes(host.dump().get("scene", {})) if n.get("kind") == "Label"]

        stage = to_board()
        if not any("STAGE" in (label or "") for label in stage):
            # The logo waits for a file it cannot read: the fault ends there, then the way to the board.
            waiting = any("Waiting for the saved progress" in (label or "") for label in stage)
            fault.end()
            time.sleep(0.3)  # the store tries the file again a quarter of a second after its last try
            host.run("frames 20")
            stage = to_board() + (["(the logo waited)"] if waiting else [])
        for action in range(300):
            if action == 3:
                fault.end()  # during the game
            screen = md.Screen(host.dump())
            if screen.end_banner:
                ended.append(screen.end_banner)
                break
            safe = [p for p in screen.closed if not p[2]]
            if not safe:
                break
            x, y, _ = rng.choice(safe)
            host.run("tap %g %g" % (x, y))
            host.run("frames 5")
        host.run("wait 15")  # the game's end, its popups and the result
        status = host.quit()
    except (md.HostGone, AssertionError) as e:
        return ended, "gone: %s" % e, host.stderr_tail(), []
    return ended, status, host.stderr_tail(), stage


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--mine", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--faults", default=",".join(FAULTS))
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--verbose", action="store_true", help="print the end of the game's log for every fault")
    p.add_argument("--logged", action="store_true",
                   help="the store starts in write-ahead-log form, as an older version of the game left it")
    args = p.parse_args()
    if os.geteuid() != 0:
        raise SystemExit("real_faults.py makes mounts and immutable files: run it as root")
    title_rule = md.TitleRule(args.assets, "en")
    rng = md.seeded(args.seed)
    broken = 0
    for kind in [k for k in args.faults.split(",") if k]:
        work = tempfile.mkdtemp(prefix="mine-real-fault-")
        os.chmod(work, 0o777)
        folder = os.path.join(work, "store")
        os.makedirs(folder)
        store = os.path.join(folder, "progress.sqlite")
        write_progress(store, title_rule, args.logged)
        before = md.read_store(store)
        fault = Fault(kind, folder, store)
        fault.begin()
        try:
            ended, status, tail, labels = play_through(args, fault, work, store, rng)
        finally:
            fault.end()
            fault.unmount()
        after = md.read_store(store)
        faults = md.growth_faults(after, before)
        for mode in md.MODES:
            old, new = md.mode_values(before, mode), md.mode_values(after, mode)
            if old["best"] != -1 and (new["best"] == -1 or new["best"] > old["best"]):
                faults.append("%s best time went from %d to %d" % (mode, old["best"], new["best"]))
        title = md.as_int(after, "KEY_TITLE_NO", 1)
        if title < md.as_int(before, "KEY_TITLE_NO", 1):
            faults.append("the title went back to %d" % title)
        played = md.games_started(after) - md.games_started(before)
        clears = sum(md.mode_values(after, m)["clear"] - md.mode_values(before, m)["clear"] for m in md.MODES)
        if played < len(ended) or clears < ended.count("clear"):
            faults.append("lost: the screen showed %s; the store gained %d plays and %d clears" % (ended, played, clears))
        if status != 0:
            faults.append("the game ended with status %s" % status)
        stored = "EASY STAGE %02d" % md.mode_values(before, "EASY")["stage"]
        if stored not in labels:
            faults.append("the board shown is not the stored %s: %s" % (stored, [l for l in labels if l and "STAGE" in l]))
        print("%-26s board %-14s%-12s shown %-10s plays +%d clears +%d points %s -> %s: %s" % (
            kind, "/".join(l for l in labels if l and "STAGE" in l.upper()),
            " logo waited" if "(the logo waited)" in labels else "", ",".join(ended) or "no game end",
            played, clears, before.get("KEY_TOTAL_POINT"),
            after.get("KEY_TOTAL_POINT"), "; ".join(faults) or "whole"))
        if faults or args.verbose:
            print("    " + tail.replace("\n", "\n    "))
        broken += bool(faults)
        shutil.rmtree(work, ignore_errors=True)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
