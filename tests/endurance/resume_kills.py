"""The kill test's resume round (kill_test.py --resume): plays seeded games, kills the host with
SIGKILL at random moments of play (between lines, inside a line that plays taps, flags, chords or a
fill, in a popup or the pause, just after the tap that ends a game) and relaunches it on the same
store each time. A launch that finds a stage saved must show it resumed: the play screen paused,
every panel's state, the flags, the mines left, the toggle, the mode and stage exactly as the saved
stage says, and the clock at its saved second; when the kill came between lines, that is the last
picture the host showed, the clock within the seconds since its last move. A launch that finds
none shows no play screen. No end is counted twice or lost: a stage whose end's records are in the
store is never saved for resuming, and the store's own records stay whole (kill_test's checks)."""
import time

import minedrive as md

MODE_NAMES = {1: "EASY", 2: "NORMAL", 3: "HARD", 4: "CRAZY"}
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
CELL_MINE, CELL_OPENED, CELL_FLAGGED = 1, 2, 4
FLAG_TOGGLE_TAG, COUNTER_TAG, CLOCK_TAG, HEADING_TAG = 101, 151, 153, 0
OVERLAY_TAG_BASE = 10000


def saved_facts(text):
    """What a saved stage says the player must see, or None when it is no stage (version 1)."""
    fields = text.split(";")
    if len(fields) != 14 or fields[0] != "1":
        return None
    mode, stage, cols, rows, mines, started, flag_mode, millis = (int(f) for f in fields[1:9])
    cells = []
    for letter in fields[13]:
        v = LETTERS.index(letter)
        cells += [v & 7, v >> 3]
    cells = cells[:cols * rows]
    flags = [i for i, c in enumerate(cells) if c & CELL_FLAGGED]
    return {
        "states": [2 if c & CELL_OPENED else 3 if (c & CELL_MINE and started) else 1 for c in cells],
        "flags": flags,
        "counter": "%02d" % (mines - len(flags)),
        "toggle": "flag_on_red.png" if flag_mode else "flag_off.png",
        "heading": "%s STAGE %02d" % (MODE_NAMES[mode], stage),
        "clock": "%02d:%02d" % divmod(millis // 1000, 60) if started else None,
    }


def seconds(clock):
    if clock is None:
        return 0
    m, s = clock.split(":")
    return int(m) * 60 + int(s)


def play_screen(dump):
    """The play screen's node (the running scene's top layer), or None on another screen."""
    children = dump.get("scene", {}).get("children", [])
    return children[-1] if children and children[-1].get("class") == "GScene" else None


def dump_facts(dump):
    """What the play screen of a dump shows of its stage, in saved_facts' terms (None: no play
    screen, or a stage that has ended)."""
    screen = play_screen(dump)
    if screen is None or md.Screen(dump).end_banner:
        return None
    panels, flags, labels, toggle = [], [], {}, None
    for node, ancestors in md.nodes(screen):
        if any(a.get("class") == "PopupLayer" for a in ancestors) or node.get("class") == "PopupLayer":
            continue
        kind, image, tag = node.get("kind"), node.get("image", ""), node.get("tag")
        if kind == "Sprite" and image.startswith("back_panel") and tag in (1, 2, 3):
            panels.append((round(node["y"]), round(node["x"]), tag))
        elif kind == "Sprite" and image.startswith("flag_red") and tag is not None and tag >= OVERLAY_TAG_BASE:
            flags.append(tag - OVERLAY_TAG_BASE)
        elif kind == "Label" and tag in (COUNTER_TAG, CLOCK_TAG, HEADING_TAG):
            labels[tag] = node.get("text")
        elif kind == "Toggle" and tag == FLAG_TOGGLE_TAG:
            toggle = image
    panels.sort()
    return {
        "states": [p[2] for p in panels],
        "flags": sorted(flags),
        "counter": labels.get(COUNTER_TAG),
        "toggle": toggle,
        "heading": labels.get(HEADING_TAG),
        "clock": labels.get(CLOCK_TAG),
    }


def paused(dump):
    return any(b[2].endswith(":pause_button_game.png") for b in md.Screen(dump).buttons)


def differences(got, want, clock_low=None, clock_high=None):
    """The members that differ; the clock may lie within [clock_low, clock_high] seconds instead."""
    out = []
    for key in want:
        if key == "clock" and clock_low is not None:
            if not clock_low <= seconds(got["clock"]) <= clock_high:
                out.append("clock %s, not within %d..%d s" % (got["clock"], clock_low, clock_high))
        elif got.get(key) != want[key]:
            out.append("%s %r, not %r" % (key, got.get(key), want[key]))
    return out


class Figures:
    def __init__(self):
        self.kills = {"between lines": 0, "inside a line": 0, "at a game's end": 0}
        self.launches = 0
        self.resumed = 0
        self.mismatches = 0


def run(args):
    """The resume round; returns its faults and prints its figures."""
    r = md.Round(args, "mine-resume-")
    work, store, rng, player, title_rule, paid = r.work, r.store, r.rng, r.player, r.title_rule, r.paid
    figures = Figures()
    faults = []
    highest = {}
    last = None       # facts of the last acknowledged picture of a stage in play, and its clock range
    started = time.monotonic()
    while figures.launches < args.runs and time.monotonic() - started < args.seconds and not faults:
        figures.launches += 1
        seed = args.seed * 100003 + figures.launches
        at_launch = md.read_store(store)
        saved = at_launch.get(md.SAVED_STAGE_KEY) or ""
        host = md.LineHost(args.mine, work, store, seed=seed, data=args.assets, lang=args.lang)
        player.new_game()
        where = "launch %d (seed %d)" % (figures.launches, seed)
        try:
            host.run("wait 1.5")  # the splash, the fade and the slide-ins
            dump = host.dump()
            want = saved_facts(saved) if saved else None
            got = dump_facts(dump)
            if want is not None:
                problems = differences(got or {}, want) if got else ["no play screen"]
                if not paused(dump):
                    problems.append("not paused")
                if last is not None and last["saved"] == saved:
                    problems += ["against the last picture: " + p for p in
                                 differences(got or {}, last["facts"], last["clock_low"], last["clock_high"])]
                if problems:
                    figures.mismatches += 1
                    faults.append("%s: the stage resumed wrong: %s" % (where, "; ".join(problems)))
                figures.resumed += 1
            elif play_screen(dump) is not None:
                figures.mismatches += 1
                faults.append("%s: a play screen with no stage saved" % where)
            last = None
            kind = None
            before_end = at_launch
            plan = rng.random()  # how this launch ends: between lines, inside a line, at a game's end
            steps = rng.randint(2, 40)
            for step in range(steps):
                screen = md.Screen(dump)
                safe = [p for p in screen.closed if not p[2]]
                mines = [p for p in screen.closed if p[2]]
                final = step == steps - 1
                if plan >= 0.8 and dump_facts(dump) and (mines or len(safe) == 1) and (final or rng.random() < 0.1):
                    # The tap that ends the game, the kill a moment later while its end is written.
                    before_end = md.read_store(store)
                    x, y, _ = safe[0] if len(safe) == 1 and (not mines or rng.random() < 0.5) else rng.choice(mines)
                    host.send_only("tap %g %g" % (x, y))
                    host.send_only("frames %d" % rng.randint(1, 120))
                    time.sleep(rng.uniform(0, 0.03))
                    kind = "at a game's end"
                    break
                if 0.45 <= plan < 0.8 and final:
                    # Taps, flags, a chord or a fill still being played when the kill comes.
                    for line in player.next_lines(screen):
                        host.send_only(line)
                    host.send_only("frames %d" % rng.randint(1, 60))
                    time.sleep(rng.uniform(0, 0.03))
                    kind = "inside a line"
                    break
                for line in player.next_lines(screen):
                    host.run(line)
                dump = host.dump()
                facts = dump_facts(dump)
                kv = md.read_store(store)
                saved_after = kv.get(md.SAVED_STAGE_KEY) or ""
                if facts is None:
                    last = None
                else:
                    # The stage as the store now holds it is what this picture shows; its clock
                    # was saved with the last move (the second this picture shows, or the one
                    # before it), and it may have run on since.
                    if last is None:  # the first picture of this launch: the store's own second
                        low = seconds((saved_facts(saved_after) or {}).get("clock")) if saved_after else 0
                    elif last["saved"] != saved_after:
                        low = seconds(facts["clock"]) - 1
                    else:
                        low = last["clock_low"]
                    last = {"facts": facts, "saved": saved_after, "clock_low": max(0, low),
                            "clock_high": seconds(facts["clock"])}
                if kv:
                    highest = kv
            if kind is None:
                kind = "between lines"
        except (md.HostGone, AssertionError) as e:
            faults.append("%s: %s" % (where, e))
            if host.alive():
                host.kill()
            break
        host.kill()
        figures.kills[kind] += 1
        kv = md.read_store(store)
        saved_now = kv.get(md.SAVED_STAGE_KEY) or ""
        if kind == "between lines" and last is not None and saved_now != last["saved"]:
            figures.mismatches += 1
            faults.append("%s: the stage saved at the kill is not the one the last picture showed" % where)
        if kind != "between lines":
            last = None
        if saved_now and md.finished_games(kv, before_end if kind == "at a game's end" else highest or kv):
            faults.append("%s (killed %s): an ended stage is still saved for resuming" % (where, kind))
        for fault in md.record_faults(kv, highest, title_rule, paid):
            faults.append("%s (killed %s): %s" % (where, kind, fault))
        if kv:
            highest = kv
    print("resume kills: %d launches, %d kills (%s), resumed stages %d, mismatches %d, faults %d in %.1f s" % (
        figures.launches, sum(figures.kills.values()), ", ".join("%s %d" % k for k in figures.kills.items()),
        figures.resumed, figures.mismatches, len(faults), time.monotonic() - started))
    md.report_faults(faults, work, args)
    return faults
