#!/usr/bin/env python3
"""A player bot: plays games through the headless host driven line by line, tapping what a player
could tap on every screen the dumps show, and checks the saved records after every change:
clears <= plays, current streaks <= longest, one streak at a time, the next stage in 1..10,
point totals, play and clear counts and longest streaks never falling, the best time never
rising, achievement flags never cleared, the title the points earn, and each game's end found
whole (a clear or a game over with every record it writes).

    player_bot.py --mine BUILD/hosts/mine/mine --assets BUILD/assets --games 2000

Exit status 0 when nothing was broken, 1 otherwise (each fault is printed)."""
import sys
import time

import minedrive as md

# A run of the host plays this many games before it is ended and started again on the same store
# (dumps carry the whole log, so a long run would make every dump longer).
GAMES_PER_LAUNCH = 20
# Taps without any change to the saved records before the run is taken for stuck and restarted:
# before the first game and during one, and after a game has ended (popups, result screen and
# menus are explored meanwhile; once a next game starts the longer limit holds again).
QUIET_LIMIT = 120
AFTER_GAME_LIMIT = 30


def play(args):
    r = md.Round(args, "mine-bot-", keep_store=args.keep_store)
    work, store, rng, player, title_rule, paid = r.work, r.store, r.rng, r.player, r.title_rule, r.paid
    started = time.monotonic()
    games = launches = actions = 0
    faults = []
    screens = set()
    before = md.read_store(store)
    before_at = time.monotonic()
    refusing = md.store_faults(args, work, rng)
    lost = 0
    stages = md.StageShown()

    while games < args.games and time.monotonic() - started < args.seconds and not faults:
        refusing.maybe_begin(store, args.fault_share, later_within=3.0)
        host = md.LineHost(args.mine, work, store, seed=args.seed * 100003 + launches, data=args.assets, lang=args.lang,
                           store_faults=refusing.host_option())
        launches += 1
        at_launch = md.read_store(store)
        stages.launch(at_launch)
        ends_seen = {"clear": 0, "game over": 0}
        banner = None
        player.new_game()
        played_here = quiet = 0
        in_game = False
        try:
            host.run("frames 30")
            while played_here < GAMES_PER_LAUNCH and games < args.games:
                if quiet >= (QUIET_LIMIT if in_game or not played_here else AFTER_GAME_LIMIT):
                    break
                screen = md.Screen(host.dump())
                screens.update(screen.classes)
                shown = stages.saw(screen)
                if shown:
                    faults.append("game %d, launch %d (seed %d): %s" % (games + 1, launches, args.seed, shown))
                if screen.end_banner and screen.end_banner != banner:
                    ends_seen[screen.end_banner] += 1
                banner = screen.end_banner
                for line in player.next_lines(screen):
                    host.run(line)
                actions += 1
                read_at = time.monotonic()
                kv = md.read_store(store)
                if kv == before:
                    quiet += 1
                    continue
                quiet = 0
                for fault in md.record_faults(kv, before, title_rule, paid, refusing.judging(before_at)):
                    faults.append("game %d, launch %d (seed %d): %s" % (games + 1, launches, args.seed, fault))
                finished = md.finished_games(kv, before)
                if md.games_started(kv) > md.games_started(before):
                    in_game = True
                if finished:
                    in_game = False
                    games += finished
                    played_here += finished
                    player.new_game()
                before, before_at = kv, read_at
                if faults:
                    break
            refusing.end()  # the file takes writes again before the game ends: nothing may be missing then
            status = host.quit()
            refusing.tally(host)
            if status != 0:
                faults.append("launch %d: the host ended with status %d:\n%s" % (launches, status, host.stderr_tail()))
            # Every game the screen showed ending is in the store: its clear, and its play.
            kv = md.read_store(store)
            clears = sum(md.mode_values(kv, m)["clear"] - md.mode_values(at_launch, m)["clear"] for m in md.MODES)
            plays = md.games_started(kv) - md.games_started(at_launch)
            # A stage resumed at the launch was counted as played by the launch that began it.
            plays += 1 if at_launch.get(md.SAVED_STAGE_KEY) else 0
            if clears < ends_seen["clear"] or plays < ends_seen["clear"] + ends_seen["game over"]:
                lost += 1
                faults.append("launch %d: lost: the screen showed %d clears and %d game overs; the store gained %d "
                              "clears and %d plays" % (launches, ends_seen["clear"], ends_seen["game over"], clears, plays))
            for fault in md.record_faults(kv, before, title_rule, paid, refusing.judging(before_at)):
                faults.append("launch %d, after quitting: %s" % (launches, fault))
            if kv:
                before, before_at = kv, time.monotonic()
        except (md.HostGone, AssertionError) as e:
            refusing.end()
            if host.alive():
                host.kill()
            faults.append("launch %d: %s" % (launches, e))
        if args.progress and launches % 10 == 0:
            print("... %d games, %d launches, %.0f s" % (games, launches, time.monotonic() - started), flush=True)

    elapsed = time.monotonic() - started
    kv = md.read_store(store)
    print("player bot: %d games (%s) in %d launches, %d actions, %.1f s (%.0f ms a game)" % (
        games, ", ".join("%s %d played %d cleared" % (m, md.mode_values(kv, m)["play"], md.mode_values(kv, m)["clear"])
                         for m in md.MODES if md.mode_values(kv, m)["play"]),
        launches, actions, elapsed, 1000 * elapsed / max(games, 1)))
    print("  points %s, title %s, achievements unlocked %d; screens seen: %s" % (
        kv.get("KEY_TOTAL_POINT", 0), kv.get("KEY_TITLE_NO", 1), len(md.unlocked(kv)), ", ".join(sorted(screens))))
    print("  taps: " + ", ".join("%s %d" % (k, v) for k, v in sorted(player.counts.items())))
    faults += refusing.broken
    if refusing.kinds:
        print("  store faults injected: %s; the store logged: %s; launches with a game end missing from the "
              "store: %d" % (refusing.summary(), refusing.log_summary(), lost))
    print("  records moved backwards: %d; clears lost: %d" % (md.backwards_count(faults), lost))
    md.report_faults(faults, work, args)
    if games < args.min_games:
        print("FAULT: only %d games were finished (at least %d expected)" % (games, args.min_games))
        return 1
    return 1 if faults else 0


def main():
    p = md.harness_arguments(__doc__, "--games", 100, "games to finish (default 100)",
                             "keep the store, dumps and host output here")
    p.add_argument("--min-games", type=int, default=1, help="fail when fewer games were finished")
    p.add_argument("--keep-store", action="store_true", help="go on from the store already in --workdir")
    return play(p.parse_args())


if __name__ == "__main__":
    sys.exit(main())
