// The play screen's commands played through the headless host on the built assets, as a player
// taps them: the hint with its consent and the simulated reward video, the hint popups, pause,
// the way back to the title, and drags on a large board.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <sstream>

#include "MineProcess.h"
#include "ScreenTaps.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;

namespace {

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

std::string tapAt(Point p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }


// Panel sprites of a small board by their tag: 1 closed, 2 opened, 3 mine.
std::vector<Point> panels(const picojson::object& dump, int tag) {
    std::vector<Point> out;
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "image") == "back_panel.png" && num(*n, "tag") == tag)
            out.push_back({static_cast<int>(num(*n, "wx")), static_cast<int>(num(*n, "wy"))});
    return out;
}

std::vector<Point> spritesOf(const picojson::object& dump, const std::string& image) {
    std::vector<Point> out;
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "image") == image) out.push_back({static_cast<int>(num(*n, "wx")), static_cast<int>(num(*n, "wy"))});
    return out;
}

std::string labelText(const picojson::object& dump, int tag) {
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "kind") == "Label" && num(*n, "tag") == tag) return str(*n, "text");
    return "<none>";
}

// The lines of the open popup, top to bottom; empty when no popup is open.
std::vector<std::string> popupLines(const picojson::object& dump) {
    std::vector<std::string> lines;
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "class") == "PopupLayer")
            for (auto* m : allNodes(*n))
                if (str(*m, "kind") == "Label") lines.push_back(str(*m, "text"));
    return lines;
}

int popupCount(const picojson::object& dump) {
    int count = 0;
    for (auto* n : allNodes(sceneOf(dump))) count += str(*n, "class") == "PopupLayer";
    return count;
}

int calls(const picojson::object& dump, const std::string& name) {
    const auto& list = dump.at("host_calls").get<picojson::array>();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const picojson::value& v) {
        return v.get<std::string>() == name;
    }));
}

class PlayFlow : public BuiltAssetsTest {
protected:

    // Plays the script from the launch (after the lines that reach EASY's play screen) and
    // returns the dump it ends with; on a fresh store unless one is named. The frame is small:
    // nothing here looks at pixels, and small frames draw fast.
    picojson::object play(const std::string& script, const std::vector<std::string>& extra = {},
                          const std::string& storeName = "") {
        ++runs;
        lastStore = dir.file(storeName.empty() ? "store" + std::to_string(runs) + ".sqlite" : storeName);
        std::vector<std::string> args{"--data", kAssets, "--store", lastStore, "--lang", "en",
                                      "--seed", "7", "--frame", "81x144"};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string dump = dir.file("dump" + std::to_string(runs) + ".json");
        auto run = runMine(args, dir.file("script.txt"), testflow::toPlayScreen(1) + script + "dump " + dump + "\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        return readDump(dump);
    }
    // The mines of the seeded stage that the first tap lays, seen from a store of their own.
    std::vector<Point> mines() { return panels(play(kFirstTap), 3); }
    std::vector<Point> safeClosed() { return panels(play(kFirstTap), 1); }

    // The store of the last run.
    std::string store() const { return lastStore; }

    TempDir dir;
    int runs = 0;
    std::string lastStore;
};

}  // namespace

TEST_F(PlayFlow, ConsentYesPlaysTheVideoAndItsEndFlagsAHiddenMine) {
    const auto mineAt = mines();
    ASSERT_FALSE(mineAt.empty());
    // The video starts within 0.3 s of the yes and runs 5 s; the watched video is polled every
    // 1.5 s, so the flag stands at most 1.5 s after the video's end.
    const std::string upToVideo = kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n";
    auto consent = play(upToVideo);
    EXPECT_EQ(popupLines(consent).size(), 4u);
    EXPECT_EQ(popupLines(consent).back(), "Watch the video?");

    auto started = play(upToVideo + kTapYes + "wait 0.35\n");
    EXPECT_EQ(calls(started, "showMovieAd"), 1);
    EXPECT_EQ(popupCount(started), 0);
    EXPECT_EQ(storedInt(store(), "key_movieplay_yes_flg"), 1);

    auto ended = play(upToVideo + kTapYes + "wait 0.35\nwait 5\nwait 1.5\n");
    const auto flags = spritesOf(ended, "flag_red.png");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_NE(std::find(mineAt.begin(), mineAt.end(), flags[0]), mineAt.end()) << "the flag is on a mine";
    EXPECT_EQ(calls(ended, "setMovieAdShowOFF"), 1);
    EXPECT_GT(storedInt(store(), "key_movie_end_time"), 0);
    EXPECT_EQ(labelText(ended, 151), (mineAt.size() - 1 < 10 ? "0" : "") + std::to_string(mineAt.size() - 1));
}

TEST_F(PlayFlow, ConsentNoKeepsTheTimerRunningAndStoresNothing) {
    auto dump = play(kFirstTap + "host isNetConneted 1\n" + kTapHint + "wait 3\n" + kTapNo + "wait 2.5\n");
    EXPECT_EQ(popupCount(dump), 0);
    EXPECT_EQ(labelText(dump, 153), "00:02") << "stopped while the consent was asked, running after the no";
    EXPECT_EQ(calls(dump, "showMovieAd"), 0);
    EXPECT_EQ(storedInt(store(), "key_movieplay_yes_flg"), -1);
}

TEST_F(PlayFlow, HintPopupsSayWhyThereIsNoVideoAndCloseOnATap) {
    struct Case {
        const char* what;
        std::string setup;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no network", "host isNetConneted 0\n",
         {"The video cannot", "be played right now.", "Please check your network", "and try again later."}},
        {"no video in stock", "host isNetConneted 1\nhost isZaiko 0\n",
         {"The video cannot", "be played right now.", "Please check your network", "and try again later."}},
    };
    for (const auto& c : cases) {
        auto dump = play(kFirstTap + c.setup + kTapHint + "frames 2\n" + kTapYes + "wait 0.35\n");
        EXPECT_EQ(popupLines(dump), c.lines) << c.what;
        EXPECT_EQ(calls(dump, "showMovieAd"), 0) << c.what;
        // The timer stands while the popup is open and runs on once a tap anywhere closed it.
        auto later = play(kFirstTap + c.setup + kTapHint + "frames 2\n" + kTapYes + "wait 0.35\nwait 3\n" +
                          "tap 405 719\nwait 1.2\n");
        EXPECT_EQ(popupCount(later), 0) << c.what;
        EXPECT_EQ(labelText(later, 153), "00:01") << c.what;
        EXPECT_EQ(panels(later, 2).size(), panels(dump, 2).size()) << c.what << ": the closing tap opened nothing";
    }
}

// The tap that closes a hint popup only closes it, wherever it lands: on a closed panel it opens
// nothing, on a mine it ends nothing.
TEST_F(PlayFlow, TheTapThatClosesAHintPopupReachesNothingBelow) {
    const auto closed = safeClosed();
    const auto hidden = mines();
    ASSERT_FALSE(closed.empty());
    ASSERT_FALSE(hidden.empty());
    const std::string popupOpen = kFirstTap + "host isNetConneted 0\n" + kTapHint + "frames 2\n" + kTapYes + "wait 0.35\n";
    for (const Point target : {closed.front(), hidden.front()}) {
        auto dump = play(popupOpen + tapAt(target) + "frames 30\n");
        EXPECT_EQ(popupCount(dump), 0) << "the tap closed the popup";
        EXPECT_EQ(panels(dump, 1).size(), closed.size());
        EXPECT_EQ(panels(dump, 3).size(), hidden.size());
        EXPECT_TRUE(spritesOf(dump, "sorvik_gameover.png").empty());
    }
}

TEST_F(PlayFlow, WaitPopupCountsDownToTheSixtySecondMark) {
    // The simulated clock: the 60 s between videos pass with clock lines, not by playing them.
    const std::vector<std::string> sim{"--sim-clock"};
    const std::string watched =
        kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kTapYes + "wait 9\n";
    auto flagged = play(watched, sim);
    ASSERT_EQ(spritesOf(flagged, "flag_red.png").size(), 1u);

    auto secondsLeft = [&](int later) {
        auto dump = play(watched + "clock " + std::to_string(later) + "\n" + kTapHint + "frames 2\n", sim);
        const auto lines = popupLines(dump);
        if (lines.size() != 2 || lines[0] != "The next hint video") return -1000 - calls(dump, "showMovieAd");
        return std::stoi(lines[1].substr(std::string("is ready in ").size()));
    };
    // The reward was collected during the wait, which goes on until the host has its next video
    // in stock (3 s after the end): those seconds of play count too.
    const int at15 = secondsLeft(15);
    const int played = 45 - at15;  // whole seconds the wait itself added after the reward
    ASSERT_TRUE(played >= 2 && played <= 5) << at15;
    EXPECT_EQ(secondsLeft(59 - played), 1);
    EXPECT_EQ(secondsLeft(60 - played), -1002) << "60 s after the last video's end a new video starts";
    EXPECT_EQ(secondsLeft(75 - played), -1002);
}

TEST_F(PlayFlow, EveryMineFlaggedLeavesNothingToHintEvenWithoutConsent) {
    std::string flagAll = kTapFlagToggle;
    for (Point p : mines()) flagAll += tapAt(p);
    auto dump = play(kFirstTap + flagAll + kTapHint + "frames 2\n");
    EXPECT_EQ(popupLines(dump), (std::vector<std::string>{"No hidden mine is left", "to give a hint for."}));
    EXPECT_EQ(storedInt(store(), "key_movieplay_yes_flg"), -1);
}

// A yes followed at once by the tap that ends the stage: the consent poll dies with the stage, so
// no video starts over the end and no hint popup takes the place of the result popups.
TEST_F(PlayFlow, ConsentAnsweredJustBeforeTheEndStartsNothingAfterIt) {
    const auto mineAt = mines();
    const auto safe = safeClosed();
    ASSERT_FALSE(mineAt.empty());
    ASSERT_FALSE(safe.empty());
    // The clear must come from the tap after the yes: leave out a panel that no other tap opens.
    std::string allButOne;
    Point last{};
    for (size_t k = safe.size(); k-- > 0 && last == Point{};) {
        std::string others;
        for (size_t i = 0; i < safe.size(); ++i)
            if (i != k) others += tapAt(safe[i]);
        if (popupLines(play(kFirstTap + others + kTapHint + "frames 2\n")).size() == 4) {
            allButOne = others;
            last = safe[k];
        }
    }
    ASSERT_NE(last, Point{}) << "every safe panel is opened by another";
    struct Case {
        const char* what;
        std::string before, endingTap;
        const char* banner;
    };
    const Case cases[] = {
        {"game over", "", tapAt(mineAt[0]), "sorvik_gameover.png"},
        {"clear", allButOne, tapAt(last), "sorvik_stageclear.png"},
    };
    for (const auto& c : cases) {
        auto dump = play(kFirstTap + c.before + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kTapYes +
                         c.endingTap + "wait 2\ntap 405 719\nwait 0.5\n");
        EXPECT_EQ(spritesOf(dump, c.banner).size(), 1u) << c.what;
        EXPECT_EQ(calls(dump, "showMovieAd"), 0) << c.what;
        EXPECT_EQ(calls(dump, "isZaiko"), 0) << c.what << ": the hint decision did not run";
        for (const auto& line : popupLines(dump)) EXPECT_EQ(line.find("video"), std::string::npos) << c.what << ": " << line;
    }
}

TEST_F(PlayFlow, PauseSwallowsTapsAndBackToTheGameResumes) {
    const auto closed = safeClosed();
    ASSERT_FALSE(closed.empty());
    const std::string paused = kFirstTap + "wait 2\n" + kTapPause + "frames 2\n";
    auto dump = play(paused + tapAt(closed[0]) + kTapHint + kTapFlagToggle + "wait 3\n");
    EXPECT_EQ(popupCount(dump), 1);
    EXPECT_EQ(spritesOf(dump, "pause_button_game.png").size(), 1u);
    EXPECT_EQ(panels(dump, 1).size(), closed.size()) << "the dimmer took the tap on a closed panel";
    EXPECT_EQ(labelText(dump, 153), "00:02");

    auto resumed = play(paused + "wait 3\n" + kTapBackToGame + "wait 1.2\n" + tapAt(closed[0]) + "frames 2\n");
    EXPECT_EQ(popupCount(resumed), 0);
    EXPECT_EQ(labelText(resumed, 153), "00:03");
    EXPECT_LT(panels(resumed, 1).size(), closed.size()) << "taps reach the board again";
}

TEST_F(PlayFlow, BackToTheTitleFromThePauseRecordsNothing) {
    const std::vector<std::string> keys{"KEY_CLEAR_STAGE_EASY", "KEY_DEFEAT_COUNT_EASY", "KEY_VICTORY_COUNT_EASY",
                                        "KEY_DEFEAT_SAVE_EASY", "KEY_VICTIRY_SAVE_EASY", "GameOverCnt",
                                        "KEY_CLEAR_COUNT_EASY"};
    // A game over, then a clear: stage 2 is next and no counter is at its default.
    const auto mineAt = mines();
    ASSERT_FALSE(mineAt.empty());
    play(kFirstTap + tapAt(mineAt[0]) + "frames 2\n", {}, "kept.sqlite");
    std::string clear;
    for (Point p : safeClosed()) clear += tapAt(p);
    play(kFirstTap + clear + "frames 2\n", {}, "kept.sqlite");
    std::vector<int> before;
    for (const auto& k : keys) before.push_back(storedInt(store(), k));
    ASSERT_EQ(before[0], 2);
    const int plays = storedInt(store(), "KEY_PLAY_COUNT_EASY");

    // Back to the title, and from the title menu into the same mode again.
    const std::string onTitle = dir.file("title.json");
    auto again = play(kFirstTap + "wait 1\n" + kTapPause + "frames 2\n" + kTapBackToTitle + "frames 5\n" + "dump " +
                          onTitle + "\n" + testflow::modeButtonTap(1) + "frames 30\n",
                      {}, "kept.sqlite");
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(storedInt(store(), keys[i]), before[i]) << keys[i];
    EXPECT_EQ(storedInt(store(), "KEY_PLAY_COUNT_EASY"), plays + 1) << "only the first tap's play";
    const auto title = readDump(onTitle);
    EXPECT_EQ(popupCount(title), 0);
    EXPECT_EQ(str(sceneOf(title).at("children").get<picojson::array>().at(0).get<picojson::object>(), "class"), "Top")
        << "the title menu runs";
    EXPECT_EQ(calls(title, "imobileAdRectHidden"), 2) << "once by the splash, once on the way back";
    int headings = 0;
    for (auto* n : allNodes(sceneOf(again))) headings += str(*n, "kind") == "Label" && str(*n, "text") == "EASY STAGE 02";
    EXPECT_EQ(headings, 1) << "the stage the pause left";
    EXPECT_EQ(panels(again, 2).size(), 0u) << "a fresh board";
}

// The stopwatch icon stands left of the timer, whose digits end at x 285: "00:00" and the
// longest time a player meets, "100:00", keep clear of it.
TEST_F(PlayFlow, TimerDigitsStandClearOfTheStopwatch) {
    auto dump = play(kFirstTap);
    double iconRight = -1, labelLeft = -1, labelRight = -1;
    for (auto* n : allNodes(sceneOf(dump))) {
        if (str(*n, "image") == "icon_timer.png") iconRight = num(*n, "wx") + num(*n, "w");  // anchored left
        if (str(*n, "kind") == "Label" && num(*n, "tag") == 153) {
            labelLeft = num(*n, "wx") - num(*n, "w");  // anchored right
            labelRight = num(*n, "wx");
        }
    }
    ASSERT_GT(iconRight, 0);
    ASSERT_GT(labelLeft, 0);
    EXPECT_EQ(labelRight, 285);
    EXPECT_GE(labelLeft, iconRight + 5) << "00:00";
    // "100:00" laid out by the font's advances.
    std::map<int, int> advance;
    std::istringstream fnt(readText(kAssets + "/mine_game.fnt"));
    for (std::string line; std::getline(fnt, line);) {
        int id = 0, adv = 0;
        auto at = [&](const char* key) { return line.find(key); };
        if (line.rfind("char ", 0) != 0 || at(" id=") == std::string::npos || at("xadvance=") == std::string::npos) continue;
        id = std::stoi(line.substr(at(" id=") + 4));
        adv = std::stoi(line.substr(at("xadvance=") + 9));
        advance[id] = adv;
    }
    int width = 0;
    for (char c : std::string("100:00")) width += advance[c];
    EXPECT_GE(285 - width, iconRight + 5) << "100:00 is " << width << " wide";
}

// Drags on a 16 x 16 board, played with one finger: a fresh board shows its top-left corner, so
// dragging toward it moves nothing, and before it was taken for a tap at the lift.
TEST_F(PlayFlow, DragsOnALargeBoardAreNeverTaps) {
    const std::string data = largeBoardData(dir.file("data"));
    const std::vector<std::string> large{"--data", data};
    auto drag = [](Point from, Point to, const std::string& restBeforeLift = "") {
        std::string s = "down " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n";
        for (int i = 1; i <= 8; ++i)
            s += "move " + std::to_string(from.x + (to.x - from.x) * i / 8) + " " +
                 std::to_string(from.y + (to.y - from.y) * i / 8) + "\nframes 1\n";
        return s + restBeforeLift + "up " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
    };
    auto container = [](const picojson::object& dump) {
        for (auto* n : allNodes(sceneOf(dump)))
            if (str(*n, "kind") == "ScrollView")
                for (const auto& c : n->at("children").get<picojson::array>())
                    return Point{static_cast<int>(num(c.get<picojson::object>(), "x")),
                                 static_cast<int>(num(c.get<picojson::object>(), "y"))};
        return Point{-1, -1};
    };

    const std::string towardTheCorner = "frames 30\n" + drag({300, 800}, {500, 600}) + drag({300, 800}, {300, 500}) +
                                        drag({300, 800}, {600, 800}) + "frames 10\n";
    auto dragged = play(towardTheCorner, large);
    EXPECT_EQ(panels(dragged, 1).size(), 256u) << "every panel still closed";
    EXPECT_EQ(container(dragged), (Point{0, -720})) << "the corner the board showed";

    // A drag that scrolls, then a second of rest before the lift: the board stays where it is.
    const std::string still = towardTheCorner + drag({500, 500}, {300, 700}, "frames 60\n") + "frames 2\n";
    auto lifted = play(still, large);
    auto later = play(still + "frames 60\n", large);
    EXPECT_EQ(container(later), container(lifted));
    EXPECT_NE(container(lifted), (Point{0, -720}));

    // A flick, and the overview at once: the overview keeps its place while the glide would run.
    auto overview = play(towardTheCorner + drag({500, 500}, {300, 700}) + "tap 105 182\nframes 60\n", large);
    EXPECT_EQ(container(overview), (Point{0, 0}));
    EXPECT_EQ(spritesOf(overview, "back_panel_s.png").size(), 256u);
}

// A finger put on a gliding board stops it; that touch is no tap, whichever frame of the glide
// it lands in (the scroll mark of the glide is cleared every 0.1 s, so some frames once let it
// through and opened the panel under the finger). Flicks left and right keep the board away
// from its edges, so every glide runs until the finger stops it.
TEST_F(PlayFlow, AFingerThatStopsAGlideTapsNothing) {
    const std::string data = dir.file("data");
    std::filesystem::copy(kAssets, data, std::filesystem::copy_options::recursive);
    std::string table = "{";
    for (int s = 1; s <= 10; ++s)
        table += (s > 1 ? "," : "") + std::string("\"") + std::to_string(s) +
                 "\":{\"name\":\"s\",\"banmen_x\":16,\"banmen_y\":16,\"bomb\":40,\"getpoint\":1}";
    writeText(data + "/stage_easy.json", table + "}");
    const std::vector<std::string> large{"--data", data};
    // Past the touch slop, then 8 units a frame: a glide of about 160 units.
    auto flick = [](int x, int step) {
        std::string s = "down " + std::to_string(x) + " 700\nframes 1\n";
        for (int i = 1; i <= 3; ++i) s += "move " + std::to_string(x + step * (i + 2)) + " 700\nframes 1\n";
        return s + "up " + std::to_string(x + step * 5) + " 700\n";
    };
    auto container = [](const picojson::object& dump) {
        for (auto* n : allNodes(sceneOf(dump)))
            if (str(*n, "kind") == "ScrollView")
                for (const auto& c : n->at("children").get<picojson::array>())
                    return num(c.get<picojson::object>(), "x");
        return 1.0;
    };
    const std::string middle = "frames 30\nwheel 405 719 -300 0\nframes 2\n";
    // The glide runs on by itself, so each tap below lands on a moving board.
    auto gliding = play(middle + flick(500, -8) + "frames 12\n", large);
    auto later = play(middle + flick(500, -8) + "frames 13\n", large);
    EXPECT_NE(container(gliding), container(later)) << "still gliding 12 frames after the lift";

    std::string stops = middle;
    for (int n = 1; n <= 14; ++n)
        stops += flick(n % 2 ? 500 : 300, n % 2 ? -8 : 8) + "frames " + std::to_string(n) + "\ntap 405 719\nframes 2\n";
    auto stopped = play(stops, large);
    EXPECT_EQ(panels(stopped, 1).size(), 256u) << "every panel still closed";
    EXPECT_EQ(labelText(stopped, 153), "<none>") << "no first tap, no timer";

    // The same tap once the board rests is the first tap.
    auto rested = play(stops + "frames 30\ntap 405 719\nframes 2\n", large);
    EXPECT_LT(panels(rested, 1).size(), 256u);
}

// The consent poll runs the hint 0.3 s after the yes at the latest. What happens in that gap
// must not stack popups: a pause opened in it keeps the hint waiting until it is closed, and the
// hint button tapped again in it runs the hint once, in place of the poll.
TEST_F(PlayFlow, TheHintAfterAYesWaitsForThePauseAndRunsOnce) {
    const std::string noVideo = kFirstTap + "host isNetConneted 1\nhost isZaiko 0\n" + kTapHint + "frames 2\n" + kTapYes;
    const std::vector<std::string> cannot{"The video cannot", "be played right now.", "Please check your network",
                                          "and try again later."};
    {
        SCOPED_TRACE("pause in the gap");
        auto paused = play(noVideo + kTapPause + "wait 1\n");
        EXPECT_EQ(popupCount(paused), 1);
        EXPECT_EQ(spritesOf(paused, "pause_button_game.png").size(), 1u) << "the pause popup alone";
        EXPECT_TRUE(popupLines(paused).empty());
        // Back to the game: now the hint runs, and its popup closes on a tap like any other.
        const std::string resumed = noVideo + kTapPause + "wait 1\n" + kTapBackToGame + "wait 0.5\n";
        auto hint = play(resumed);
        EXPECT_EQ(popupCount(hint), 1);
        EXPECT_EQ(popupLines(hint), cannot);
        // Closed, the timer runs on: two seconds later it shows two seconds more.
        auto soon = play(resumed + "tap 405 719\nwait 1.1\n");
        auto later = play(resumed + "tap 405 719\nwait 3.1\n");
        EXPECT_EQ(popupCount(later), 0);
        const std::string t1 = labelText(soon, 153), t2 = labelText(later, 153);
        ASSERT_EQ(t1.size(), 5u);
        ASSERT_EQ(t2.size(), 5u);
        EXPECT_EQ(std::stoi(t2.substr(3)) - std::stoi(t1.substr(3)), 2) << t1 << " then " << t2;
    }
    {
        SCOPED_TRACE("the hint button again in the gap, no video");
        auto again = play(noVideo + kTapHint + "wait 1\n");
        EXPECT_EQ(popupCount(again), 1);
        EXPECT_EQ(popupLines(again), cannot);
    }
    {
        SCOPED_TRACE("the hint button again in the gap, a video in stock");
        const std::string video = kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kTapYes + kTapHint;
        auto playing = play(video + "wait 1\n");
        EXPECT_EQ(calls(playing, "showMovieAd"), 1);
        EXPECT_EQ(popupCount(playing), 0) << "no popup waits behind the video";
        auto ended = play(video + "wait 7\n");
        EXPECT_EQ(popupCount(ended), 0);
        EXPECT_EQ(spritesOf(ended, "flag_red.png").size(), 1u) << "the watched video's flag";
    }
}

// A finger already down when a popup opens never reaches the board when it lifts: one finger put
// on a panel in the gap after a yes, and one finger resting on a mine while another presses pause.
TEST_F(PlayFlow, AFingerDownBeforeAPopupOpenedNeverTapsTheBoard) {
    const auto closed = safeClosed();
    const auto hidden = mines();
    ASSERT_FALSE(closed.empty());
    ASSERT_FALSE(hidden.empty());
    auto at = [](const char* verb, Point p) { return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; };
    {
        SCOPED_TRACE("one finger in the consent gap");
        const std::string yes = kFirstTap + "host isNetConneted 1\nhost isZaiko 0\n" + kTapHint + "frames 2\n" + kTapYes;
        auto dump = play(yes + at("down", closed.front()) + "wait 0.35\n" + at("up", closed.front()) + "frames 2\n");
        EXPECT_EQ(popupCount(dump), 1) << "the hint popup opened while the finger was down";
        EXPECT_EQ(panels(dump, 1).size(), closed.size()) << "the lift opened nothing under it";
        // The same finger after the popup closed taps again.
        auto after = play(yes + at("down", closed.front()) + "wait 0.35\n" + at("up", closed.front()) +
                          "tap 405 1000\nframes 2\n" + tapAt(closed.front()) + "frames 2\n");
        EXPECT_EQ(popupCount(after), 0);
        EXPECT_LT(panels(after, 1).size(), closed.size());
    }
    {
        SCOPED_TRACE("two fingers: one on a mine, the other on pause");
        const std::string twoFingers =
            kFirstTap + "finger 1\n" + at("down", hidden.front()) + "finger 0\n" + kTapPause + "frames 2\nfinger 1\n" +
            at("up", hidden.front()) + "frames 30\n";
        auto dump = play(twoFingers);
        EXPECT_TRUE(spritesOf(dump, "sorvik_gameover.png").empty()) << "no game over under the pause";
        EXPECT_EQ(panels(dump, 3).size(), hidden.size());
        EXPECT_EQ(popupCount(dump), 1);
        EXPECT_EQ(storedInt(store(), "GameOverCnt"), -1);
        EXPECT_EQ(storedInt(store(), "KEY_DEFEAT_COUNT_EASY"), -1);
        // Back in the game, finger 1 taps again as it should.
        auto back = play(twoFingers + kTapBackToGame + "wait 0.5\n" + tapAt(closed.front()) + "frames 2\n");
        EXPECT_EQ(popupCount(back), 0);
        EXPECT_LT(panels(back, 1).size(), closed.size());
    }
}

// The board counts the fingers that are down: one finger's lift does not end another's drag, so a
// third finger's tap while the board is dragged is no tap either.
TEST_F(PlayFlow, AnotherFingersLiftDoesNotEndADrag) {
    const std::string data = largeBoardData(dir.file("data"));
    std::string drag = "frames 30\nfinger 1\ndown 500 500\n";
    for (int i = 1; i <= 8; ++i) drag += "move " + std::to_string(500 - 25 * i) + " " + std::to_string(500 + 25 * i) + "\nframes 1\n";
    // Finger 2 taps and lifts while finger 1 still holds the board; the board's scroll check
    // runs every 0.1 s; then finger 3 taps a panel.
    const std::string taps = "finger 2\ntap 600 900\nframes 12\nfinger 3\ntap 405 1000\nframes 2\n";
    auto dump = play(drag + taps + "finger 1\nup 300 700\nframes 2\n", {"--data", data});
    int closedPanels = 0;
    for (auto* n : allNodes(sceneOf(dump))) closedPanels += str(*n, "image") == "back_panel.png";
    EXPECT_EQ(closedPanels, 256) << "neither finger's tap opened a panel during the drag";
    EXPECT_EQ(storedInt(store(), "KEY_PLAY_COUNT_EASY"), -1);
}

// A touch that leaves the picture is cancelled: lifted outside it, or moved out and lifted back
// inside, it taps nothing, on the board or on the title menu.
TEST_F(PlayFlow, ATouchThatLeavesThePictureTapsNothing) {
    const auto closed = safeClosed();
    ASSERT_FALSE(closed.empty());
    const Point p = closed.front();
    const std::string down = "down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    const std::string upInside = "up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    struct Case {
        const char* what;
        std::string touch;
    };
    const Case cases[] = {
        {"lifted below the picture", down + "up " + std::to_string(p.x) + " -40\n"},
        {"lifted right of the picture", down + "up 900 " + std::to_string(p.y) + "\n"},
        {"moved above the picture and lifted back on the panel", down + "move 405 1500\n" + upInside},
    };
    for (const auto& c : cases) {
        auto dump = play(kFirstTap + c.touch + "frames 2\n");
        EXPECT_EQ(panels(dump, 1).size(), closed.size()) << c.what;
    }
    // On the title menu a press on EASY lifted outside starts no game.
    const std::string onTitle = dir.file("left.json");
    auto run = runMine({"--data", kAssets, "--store", dir.file("title.sqlite"), "--frame", "81x144"},
                       dir.file("title.txt"),
                       testflow::toTitleMenu() + "down 215 669\nmove 215 1460\nup 215 669\nframes 2\ndump " + onTitle + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(str(sceneOf(readDump(onTitle)).at("children").get<picojson::array>().at(0).get<picojson::object>(), "class"),
              "Top");
}

// The reward video leaves the picture the moment it ends: a few frames after its end the board
// shows again, not the video's last frame.
TEST_F(PlayFlow, TheEndedVideoLeavesThePictureAtOnce) {
    // The video starts 0.3 s after the hint button (16 frames after the yes) and runs 5 s.
    const std::string during = dir.file("during.png"), after = dir.file("after.png");
    play(kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kTapYes + "frames 100\nscreenshot " + during +
         "\nframes 220\nscreenshot " + after + "\n");
    auto pixel = [](const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << path;
        if (!loaded) return std::array<int, 3>{-1, -1, -1};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Design (100, 1138): above the board, clear of the video's captions.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 30 * rgba->pitch + 4 * 10;
        std::array<int, 3> rgb{p[0], p[1], p[2]};
        SDL_FreeSurface(rgba);
        return rgb;
    };
    EXPECT_EQ(pixel(during), (std::array<int, 3>{0, 0, 0})) << "the video covers the game";
    EXPECT_NE(pixel(after), (std::array<int, 3>{0, 0, 0})) << "the ended video stayed on screen";
}
