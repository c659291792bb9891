// A stage in play when the process ends comes back at the next launch: after the splash, the
// play screen with the board as it was, paused (the pause popup open, the clock stopped at the
// time last saved), and from there it plays on as if nothing had happened. A stage that ended,
// or was left for the title, never comes back, and its records are counted once; a saved stage
// the game cannot read is a log line and the title, with the rest of the store untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "GameDump.h"
#include "MineProcess.h"
#include "StageFlow.h"

using namespace hosttest;

namespace {

constexpr const char* kSavedStageKey = "mine.stage_in_play";
const std::string kLaunch = "wait 1.5\n";  // the splash, the fade and the slide-ins

class Resume : public StageFlowTest {};

// What the player sees of a board: every panel piece where it lies, the counters, the heading
// and the toggle.
struct Picture {
    std::multiset<std::tuple<std::string, long, long>> pieces;
    std::string clock, counter, heading, toggle;
    bool operator==(const Picture&) const = default;
};

bool isPanelPiece(const std::string& image) {
    static const std::set<std::string> pieces = {"back_panel.png", "front_panel.png", "flag_red.png", "1.png",
                                                 "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png"};
    return pieces.count(image) != 0;
}

std::string textOfTag(const Node& dump, int tag) {
    const Node* n = findNode(dump, [&](const Node& m) { return str(m, "kind") == "Label" && num(m, "tag") == tag; });
    return n ? str(*n, "text") : "<none>";
}

Picture pictureOf(const Node& dump) {
    Picture p;
    for (const Node* n : allNodes(sceneOf(dump)))
        if (str(*n, "kind") == "Sprite" && isPanelPiece(str(*n, "image")))
            p.pieces.insert({str(*n, "image"), std::lround(num(*n, "wx")), std::lround(num(*n, "wy"))});
    p.clock = textOfTag(dump, 153);
    p.counter = textOfTag(dump, 151);
    p.heading = textOfTag(dump, 0);
    const Node* toggle = findNode(dump, [](const Node& m) { return str(m, "kind") == "Toggle" && num(m, "tag") == 101; });
    p.toggle = toggle ? str(*toggle, "image") : "<none>";
    return p;
}

bool pausePopupOpen(const Node& dump) {
    return countImage(dump, "pause_button_game.png") == 1 && countImage(dump, "pause_button_title.png") == 1;
}

std::string screenClass(const Node& dump) {
    const auto& children = sceneOf(dump).at("children").get<picojson::array>();
    return children.empty() ? "" : str(children.back().get<picojson::object>(), "class");
}

int seconds(const std::string& clock) { return std::stoi(clock.substr(0, clock.find(':'))) * 60 + std::stoi(clock.substr(clock.find(':') + 1)); }

}  // namespace

// A board with an opening, a flag placed in flag mode, the clock run on to the background hook:
// the next launch shows exactly that, paused, the clock where the hook saved it; back to the game
// runs the clock on from there, and the stage clears as one game (one play, one clear).
TEST_F(Resume, AStageInPlayComesBackPausedAsItWasAndPlaysOn) {
    const Board b = probe();
    ASSERT_EQ(b.count(3), 6);
    const Point flagToggle{405, 182};
    const std::string firstRun = "frames 30\ntap 405 719\nframes 30\n" + tapLine(flagToggle) + tapLine(b.mines()[0]) +
                                 "wait 2.5\nbackground\ndump\n";
    const auto before = play(firstRun, store());
    ASSERT_EQ(before.size(), 1u);
    const Picture left = pictureOf(before[0]);
    ASSERT_EQ(left.toggle, "flag_on_red.png") << "the first run left the toggle on flagging";
    ASSERT_EQ(left.counter, "05");
    EXPECT_EQ(stored("KEY_PLAY_COUNT_EASY"), 1);

    const auto resumed = play(kLaunch + "dump\nwait 3\ndump\n", store(), false);
    ASSERT_EQ(resumed.size(), 2u);
    EXPECT_EQ(screenClass(resumed[0]), "GScene");
    EXPECT_EQ(pictureOf(resumed[0]), left);
    EXPECT_TRUE(pausePopupOpen(resumed[0]));
    EXPECT_EQ(pictureOf(resumed[1]).clock, left.clock) << "the clock stands while the pause popup is open";

    // Back to the game: the clock runs on from the saved time; the flag comes off and the rest opens.
    std::string playOn = kLaunch + tapLine(itemCentre(resumed[0], "pause_button_game.png", 0.5)) + "wait 2.2\ndump\n" +
                         tapLine(b.mines()[0]) + tapLine(flagToggle);
    for (const Point& p : b.safeTaps()) playOn += tapLine(p) + "frames 2\n";
    const auto after = play(playOn + "frames 30\ndump\n", store(), false);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(seconds(pictureOf(after[0]).clock), seconds(left.clock) + 2);
    EXPECT_EQ(countImage(after[1], "sorvik_stageclear.png"), 1);
    EXPECT_EQ(stored("KEY_PLAY_COUNT_EASY"), 1) << "a resumed stage is not a new play";
    EXPECT_EQ(stored("KEY_CLEAR_COUNT_EASY"), 1);

    const auto next = play(kLaunch + "dump\n", store(), false);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(screenClass(next[0]), "Top") << "a cleared stage is not resumed";
}

// However a stage is left (its end reached and the process ended before the result screen, or
// the title from the pause popup of a resumed stage), the next launch shows the title, and the
// end is counted once.
TEST_F(Resume, AStageEndedOrLeftForTheTitleNeverComesBack) {
    const Board b = probe();
    ASSERT_EQ(b.count(3), 6);
    struct Case {
        const char* what;
        std::string firstRun;     // from the play screen
        std::string secondRun;    // from the launch
        int plays, clears, defeats;
    };
    std::string clear = "frames 30\ntap 405 719\nframes 30\n";
    for (const Point& p : b.safeTaps()) clear += tapLine(p) + "frames 2\n";
    const std::vector<Case> cases = {
        {"a game over, ended before its popups", "frames 30\ntap 405 719\nframes 30\n" + tapLine(b.mines()[1]) + "frames 5\n",
         "", 1, 0, 1},
        {"a clear, ended before its popups", clear, "", 1, 1, 0},
        {"resumed, then the title from the pause popup", "frames 30\ntap 405 719\nframes 30\n", "@title", 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(std::filesystem::path(store()).parent_path());
        play(c.firstRun, store());
        if (c.secondRun == "@title") {
            const auto resumed = play(kLaunch + "dump\n", store(), false);
            ASSERT_EQ(resumed.size(), 1u) << c.what;
            ASSERT_TRUE(pausePopupOpen(resumed[0])) << c.what;
            play(kLaunch + tapLine(itemCentre(resumed[0], "pause_button_title.png", 0.5)) + "frames 5\n", store(), false);
        }
        const auto next = play(kLaunch + "dump\n", store(), false);
        ASSERT_EQ(next.size(), 1u) << c.what;
        EXPECT_EQ(screenClass(next[0]), "Top") << c.what;
        EXPECT_EQ(stored("KEY_PLAY_COUNT_EASY"), c.plays) << c.what;
        EXPECT_EQ(std::max(0, stored("KEY_CLEAR_COUNT_EASY")), c.clears) << c.what;
        EXPECT_EQ(std::max(0, stored("KEY_DEFEAT_COUNT_EASY")), c.defeats) << c.what;
    }
}

// A saved stage the game cannot read: the title as at any launch, one log line, the saved stage
// gone and every other value as it was.
TEST_F(Resume, AnUnreadableSavedStageIsALogLineAndTheTitle) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "\"not a stage"},
        {"another version", "\"7;1;1;8;8;6;1;0;3000;0;54;0;2;SKQSSSRSSSSSSSSSSSSSIRSBSSSKSSSC"},
        {"cut short", "\"1;1;1;8;8;6;1;0;3000;0;54;0;2;SKQSSSRSSS"},
        {"a board too large to be true", "\"1;1;1;100000;100000;6;1;0;3000;0;54;0;2;A"},
    };
    for (const auto& [what, text] : cases) {
        std::filesystem::remove_all(std::filesystem::path(store()).parent_path());
        preset(kSavedStageKey, text);
        preset("KEY_PLAY_COUNT_EASY", "5");
        const auto dumps = play(kLaunch + "dump\n", store(), false);
        ASSERT_EQ(dumps.size(), 1u) << what;
        EXPECT_EQ(screenClass(dumps[0]), "Top") << what;
        std::string log;
        for (const auto& line : dumps[0].at("log").get<picojson::array>()) log += line.get<std::string>() + "\n";
        EXPECT_NE(log.find("stage in play not resumed: "), std::string::npos) << what << "\n" << log;
        EXPECT_EQ(stored("KEY_PLAY_COUNT_EASY"), 5) << what;
    }
}
