#!/usr/bin/env python3
"""The kill test: plays seeded games through the headless host and kills it with SIGKILL at
random moments (while it starts and opens the store, between lines, in the middle of a line that
is playing frames, and just after the tap that ends a game, while its records are written). After
every kill it checks the store as the kill left it: SQLite's integrity check passes, the game opens it again
without moving it aside as damaged, no counter went backwards (play and clear counts, longest
streaks, the point total), no achievement flag was lost, and no record was left torn: the end of a
game is written whole or not at all (never both streaks running, a stage advanced without its
clear, a clear without its achievement or points, a title the points do not earn).

    kill_test.py --mine BUILD/hosts/mine/mine --assets BUILD/assets --runs 300

Exit status 0 when nothing was lost or torn."""
import argparse
import glob
import os
import shutil
import sys
import tempfile
import time

import minedrive as md
import resume_kills


def copy_store(store, into):
    """The store files as the kill left them, copied so that checking them changes nothing."""
    os.makedirs(into, exist_ok=True)
    copy = os.path.join(into, "progress.sqlite")
    for suffix in md.STORE_FILES:
        if os.path.exists(copy + suffix):
            os.remove(copy + suffix)
        if os.path.exists(store + suffix):
            shutil.copyfile(store + suffix, copy + suffix)
    return copy


def run_kills(args):
    work = args.workdir or tempfile.mkdtemp(prefix="mine-kill-")
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, "progress.sqlite")
    for path in glob.glob(store + "*"):
        os.remove(path)
    rng = md.seeded(args.seed)
    player = md.Player(rng)
    title_rule = md.TitleRule(args.assets, args.lang)
    paid = md.clear_points(args.assets, args.lang)
    started = time.monotonic()
    kills = {"starting": 0, "between lines": 0, "inside a line": 0, "at a game's end": 0}
    ends_written = 0  # kills at a game's end that came after its records were written
    faults = []
    highest = {}    # the last store reading before each kill: nothing in it may be lost
    highest_at = time.monotonic()
    refusing = md.store_faults(args, work, rng)
    runs = 0
    while runs < args.runs and time.monotonic() - started < args.seconds:
        runs += 1
        seed = args.seed * 100003 + runs
        refusing.maybe_begin(store, args.fault_share, later_within=1.5)
        host = md.LineHost(args.mine, work, store, seed=seed, data=args.assets, lang=args.lang,
                           store_faults=refusing.host_option())
        player.new_game()
        moment = rng.random()
        try:
            if moment < 0.15:
                # While the host starts: the store is opened, checked and perhaps recovered.
                time.sleep(rng.uniform(0, 0.6))
                kind = "starting"
            else:
                host.run("frames 30")
                for _ in range(rng.randint(0, 60)):
                    for line in player.next_lines(md.Screen(host.dump())):
                        host.run(line)
                    read_at = time.monotonic()
                    kv = md.read_store(store)
                    # While the host runs, every reading is whole as well.
                    broken = md.record_faults(kv, highest, title_rule, paid, refusing.judging(highest_at))
                    if broken:
                        raise AssertionError("while playing: " + "; ".join(broken))
                    if md.finished_games(kv, highest or kv):
                        player.new_game()
                    if kv:
                        highest, highest_at = kv, read_at
                screen = md.Screen(host.dump())
                safe = [p for p in screen.closed if not p[2]]
                mines = [p for p in screen.closed if p[2]]
                if moment < 0.40:
                    kind = "between lines"
                elif moment < 0.65 and (mines or len(safe) == 1):
                    # The tap that ends the game (the last safe panel, or a mine), the kill a
                    # moment later while the game's end writes its records.
                    x, y, _ = safe[0] if len(safe) == 1 and (not mines or rng.random() < 0.5) else rng.choice(mines)
                    host.send_only("tap %g %g" % (x, y))
                    host.send_only("frames %d" % rng.randint(1, 120))
                    time.sleep(rng.uniform(0, 0.03))
                    kind = "at a game's end"
                else:
                    # Taps, then frames that are still running when the kill comes.
                    for line in player.next_lines(screen):
                        host.send_only(line)
                    host.send_only("frames %d" % rng.randint(1, 120))
                    time.sleep(rng.uniform(0, 0.05))
                    kind = "inside a line"
        except (md.HostGone, AssertionError) as e:
            faults.append("run %d (seed %d): %s" % (runs, seed, e))
            refusing.end()
            if host.alive():
                host.kill()
            break
        if not host.alive():
            faults.append("run %d (seed %d): the host ended before the kill:\n%s" % (runs, seed, host.stderr_tail()))
            break
        host.kill()
        refusing.end()
        refusing.tally(host)
        kills[kind] += 1

        if os.path.exists(store):
            copy = copy_store(store, os.path.join(work, "after-kill"))
            check = md.integrity(copy)
            if check != "ok":
                faults.append("run %d (seed %d, killed %s): integrity check: %s" % (runs, seed, kind, check))
            kv = md.read_store(copy)
            for fault in md.record_faults(kv, highest, title_rule, paid, refusing.judging(highest_at)):
                faults.append("run %d (seed %d, killed %s): %s" % (runs, seed, kind, fault))
            if kind == "at a game's end" and md.finished_games(kv, highest):
                ends_written += 1
            if kv:
                highest, highest_at = kv, time.monotonic()
        aside = glob.glob(store + ".damaged-*")
        if aside:
            faults.append("run %d (seed %d): the store was moved aside as damaged: %s" % (runs, seed, aside))
            break
        if faults:
            break
        if args.progress and runs % 25 == 0:
            print("... %d runs, %.0f s" % (runs, time.monotonic() - started), flush=True)

    # The game opens what the last kill left and plays on.
    if not faults and os.path.exists(store):
        host = md.LineHost(args.mine, work, store, seed=args.seed, data=args.assets, lang=args.lang)
        try:
            host.run("frames 30")
            status = host.quit()
            if status != 0:
                faults.append("the last run ended with status %d" % status)
        except (md.HostGone, AssertionError) as e:
            faults.append("the last run: %s" % e)
        if glob.glob(store + ".damaged-*"):
            faults.append("the store was moved aside as damaged at the last start")
        for fault in md.record_faults(md.read_store(store), highest, title_rule, paid, refusing.judging(highest_at)):
            faults.append("the last run: " + fault)

    elapsed = time.monotonic() - started
    kv = md.read_store(store)
    print("kill test: %d runs, %d kills (%s) in %.1f s; games played %d, cleared %d, achievements %d" % (
        runs, sum(kills.values()), ", ".join("%s %d" % kv_ for kv_ in kills.items()), elapsed,
        md.games_started(kv), sum(md.mode_values(kv, m)["clear"] for m in md.MODES), len(md.unlocked(kv))))
    print("  kills at a game's end after its records were written: %d, before: %d; lost or torn: %d" % (
        ends_written, kills["at a game's end"] - ends_written, len(faults)))
    faults += refusing.broken
    if refusing.kinds:
        print("  store faults injected: %s; the store logged: %s" % (refusing.summary(), refusing.log_summary()))
    print("  records moved backwards: %d; second games that wrote or stayed: %d" % (
        md.backwards_count(faults), len(refusing.broken)))
    md.report_faults(faults, work, args)
    return 1 if faults else 0


def main():
    p = md.harness_arguments(__doc__, "--runs", 50, "runs, each ended by a kill (default 50)",
                             "keep the store and host output here")
    p.add_argument("--resume", action="store_true",
                   help="the resume round: each kill is followed by a launch that must bring the stage back as it was")
    args = p.parse_args()
    if args.resume:
        return 1 if resume_kills.run(args) else 0
    return run_kills(args)


if __name__ == "__main__":
    sys.exit(main())
