// Keyboard play through the headless host's `key` lines, as a desktop player plays without the
// mouse: the focus ring over the title menu's buttons, a stage opened, flagged and chorded from
// the board cursor to its clear and through the popups and the result screen, a large board that
// scrolls to keep the cursor in view, the popups and the review prompt taking every key, and the
// ring gone as soon as a finger is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "GameDump.h"
#include "MineProcess.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;
namespace fs = std::filesystem;

namespace {

std::string running(const Node& dump) {
    const auto& children = sceneOf(dump).at("children").get<picojson::array>();
    return children.empty() ? "" : str(children.front().get<Node>(), "class");
}

// The shown focus rings of a dump.
std::vector<const Node*> rings(const Node& dump) {
    std::vector<const Node*> out;
    for (const Node* n : allNodes(sceneOf(dump)))
        if (str(*n, "kind") == "FocusRing" && n->at("visible").get<bool>()) out.push_back(n);
    return out;
}

// The menu item (by image) nearest the one shown ring's centre, or "" when no ring is shown.
std::string ringedItem(const Node& dump) {
    const auto shown = rings(dump);
    if (shown.size() != 1) return "";
    const double x = num(*shown[0], "wx"), y = num(*shown[0], "wy");
    std::string best;
    double bestDistance = 1e9;
    for (const Node* n : allNodes(sceneOf(dump))) {
        const std::string kind = str(*n, "kind");
        if (kind != "MenuItem" && kind != "Toggle") continue;
        const double d = std::hypot(num(*n, "wx") - x, num(*n, "wy") - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = str(*n, "image");
        }
    }
    return best;
}

class KeyboardFlow : public BuiltAssetsTest {
protected:
    void SetUp() override {
        BuiltAssetsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        linkAssetsButEasyStages(data());
        board(8, 8, 6);
    }

    std::string data() const { return dir.file("data"); }

    void board(int cols, int rows, int bombs) { writeText(data() + "/stage_easy.json", easyStageTable(cols, rows, bombs)); }

    // Plays the script from the launch; `dump` lines become this run's dumps, returned in order.
    std::vector<Node> play(const std::string& body, const std::map<std::string, std::string>& presets = {}) {
        int dumps = 0;
        const std::string script = numberedDumps(body, dir, dumps);
        fs::remove(store());
        writeStore(store(), presets);
        auto run = runMine({"--data", data(), "--store", store(), "--lang", "en", "--seed", "7"}, dir.file("script.txt"), script);
        EXPECT_EQ(run.status, 0) << run.errors;
        return readNumberedDumps(dir, dumps);
    }

    std::string store() const { return dir.file("store.sqlite"); }
    TempDir dir;
};

}  // namespace

// Tab steps through the title menu's buttons in reading order, the arrows go to the nearest one
// their way, Enter presses the focused one as a tap does; the first key only shows the ring.
TEST_F(KeyboardFlow, TheTitleMenusButtonsByTabArrowsAndEnter) {
    struct Case {
        const char* keys;
        const char* ringed;   // the button ringed after the keys
        const char* screen;   // the screen after one more Enter
    };
    const Case cases[] = {
        {"tab", "mine_button_easy.png", "GScene"},
        {"tab tab", "mine_button_normal.png", "GScene"},
        {"tab right", "mine_button_normal.png", "GScene"},  // the same row's, not HARD nearer below
        {"tab right down", "mine_button_hard.png", "GScene"},
        {"tab down down", "mine_button_record.png", "RecordLayer"},
        {"shift-tab", "sound_on.png", "Top"},
        {"tab shift-tab", "sound_on.png", "Top"},
        {"down", "mine_button_easy.png", "GScene"},
        {"enter tab tab tab down left", "howto.png", "HelpLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string keys;
        for (const char* k = c.keys; *k;) {
            const char* end = std::strchr(k, ' ');
            const std::string name = end ? std::string(k, end) : std::string(k);
            keys += "key " + name + "\n";
            k = end ? end + 1 : k + name.size();
        }
        auto dumps = play(testflow::toTitleMenu() + keys + "frames 1\ndump\nkey enter\nframes 2\ndump\n");
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(ringedItem(dumps[0]), c.ringed);
        EXPECT_EQ(running(dumps[1]), c.screen);
        if (std::string(c.ringed) == "sound_on.png") {
            EXPECT_EQ(storedInt(store(), "key_sound_onoff"), 0) << "Enter switched it";
        }
    }
}

// A finger (or the mouse) hides the ring; the next key shows it again where it was, and only
// shows it.
TEST_F(KeyboardFlow, APointerHidesTheRingAndTheNextKeyOnlyShowsIt) {
    auto dumps = play(testflow::toTitleMenu() + "key tab\nkey tab\nframes 1\ndump\ntap 405 1300\nframes 1\ndump\n"
                                                "key tab\nframes 1\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(ringedItem(dumps[0]), "mine_button_normal.png");
    EXPECT_TRUE(rings(dumps[1]).empty());
    EXPECT_EQ(ringedItem(dumps[2]), "mine_button_normal.png");
}

// A stage played by keys alone: the cursor starts in the middle, F flags and unflags, Enter
// opens; on the ended board Enter moves on as a tap does, through every popup to the result
// screen, where it shows the ring on the button and then presses it.
TEST_F(KeyboardFlow, AStagePlayedByKeysFromTheFirstOpenToTheNextStage) {
    board(8, 8, 0);  // the first open clears it
    constexpr int kEnters = 30;  // more than the popups of a first clear
    std::string enters;
    for (int i = 0; i < kEnters; ++i) enters += "key enter\nframes 10\ndump\n";
    auto dumps = play(testflow::toPlayScreen(1) + "frames 30\nkey up\nframes 1\ndump\nkey f\nframes 20\ndump\n"
                      "key f\nframes 20\nkey enter\nframes 30\ndump\n" + enters);
    ASSERT_EQ(dumps.size(), 3u + kEnters);
    const Board first = boardOf(dumps[0]);
    const auto shown = rings(dumps[0]);
    ASSERT_EQ(shown.size(), 1u) << "the first key shows the cursor";
    EXPECT_NEAR(num(*shown[0], "wx"), first.xs[3], 1);  // (8 - 1) / 2: the column left of the middle
    EXPECT_NEAR(num(*shown[0], "wy"), first.ys[3], 1) << "and does not move it";
    EXPECT_EQ(countImage(dumps[1], "flag_red.png"), 1) << "F flags the panel under the cursor";
    EXPECT_EQ(countImage(dumps[2], "flag_red.png"), 0) << "F again unflags it";
    EXPECT_EQ(boardOf(dumps[2]).count(1), 0) << "and Enter opens the board";
    EXPECT_EQ(countImage(dumps[2], "sorvik_stageclear.png"), 1);

    EXPECT_FALSE(popupLines(dumps[3]).empty()) << "the first Enter after the end opens the first popup";
    size_t result = 3;
    while (result < dumps.size() && (countImage(dumps[result], "nextstage.png") == 0 || !popupLines(dumps[result]).empty()))
        ++result;
    ASSERT_LT(result + 2, dumps.size()) << "Enter went through every popup to the result screen";
    for (size_t i = 3; i < result; ++i) EXPECT_FALSE(popupLines(dumps[i]).empty()) << i;
    EXPECT_TRUE(rings(dumps[result]).empty());
    EXPECT_EQ(ringedItem(dumps[result + 1]), "nextstage.png") << "the next Enter shows the ring on the way on";
    EXPECT_EQ(running(dumps[result + 2]), "GScene");
    EXPECT_EQ(countImage(dumps[result + 2], "nextstage.png"), 0) << "and the one after presses it: a new board";
}

namespace {

// Key lines that move the board cursor from `at` to `to` (col, row), and `at` moved there.
std::string cursorTo(std::pair<int, int>& at, std::pair<int, int> to) {
    std::string s;
    for (; at.first < to.first; ++at.first) s += "key right\n";
    for (; at.first > to.first; --at.first) s += "key left\n";
    for (; at.second < to.second; ++at.second) s += "key up\n";
    for (; at.second > to.second; --at.second) s += "key down\n";
    return s;
}

}  // namespace

// D chords the number under the cursor once F has flagged its mines: its other closed neighbours
// open as the alternate tap's chord opens them, and nothing ends.
TEST_F(KeyboardFlow, FFlagsTheMinesAndDChordsTheNumber) {
    const std::string firstOpen = testflow::toPlayScreen(1) + "frames 30\nkey enter\nkey enter\nframes 30\n";
    auto probe = play(firstOpen + "dump\n");
    ASSERT_EQ(probe.size(), 1u);
    const Board b = boardOf(probe[0]);
    // An opened number with a mine and a closed safe panel around it.
    std::pair<int, int> number{-1, -1};
    std::vector<std::pair<int, int>> mines, safe;
    for (const auto& [cell, tag] : b.state) {
        if (tag != 2) continue;
        std::vector<std::pair<int, int>> m, s;
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                auto it = b.state.find({cell.first + dc, cell.second + dr});
                if (it == b.state.end() || (dc == 0 && dr == 0)) continue;
                if (it->second == 3) m.push_back(it->first);
                if (it->second == 1) s.push_back(it->first);
            }
        if (!m.empty() && !s.empty()) {
            number = cell;
            mines = m;
            safe = s;
            break;
        }
    }
    ASSERT_GE(number.first, 0) << "no number beside a closed safe panel on this seeded board";
    std::pair<int, int> at{3, 3};
    std::string keys;
    for (const auto& m : mines) keys += cursorTo(at, m) + "key f\n";
    keys += cursorTo(at, number) + "frames 5\ndump\nkey d\nframes 30\ndump\n";
    auto dumps = play(firstOpen + keys);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(countImage(dumps[0], "flag_red.png"), static_cast<int>(mines.size()));
    const Board after = boardOf(dumps[1]);
    for (const auto& s : safe) EXPECT_EQ(after.state.at(s), 2) << s.first << "," << s.second;
    EXPECT_EQ(countImage(dumps[1], "sorvik_gameover.png"), 0);
}

// On a board larger than its view the cursor never leaves it: the board scrolls to keep the
// cursor's panel inside the scroll area, whichever way it goes.
TEST_F(KeyboardFlow, ALargeBoardScrollsToKeepTheCursorInView) {
    fs::remove_all(data());
    largeBoardData(data());  // every EASY stage 16 x 16
    std::string keys = testflow::toPlayScreen(1) + "frames 30\nkey up\nframes 1\ndump\n";
    // The board first shows its top left corner.
    for (const char* way : {"right", "down", "left", "up"}) {
        for (int i = 0; i < 15; ++i) keys += std::string("key ") + way + "\n";
        keys += "frames 1\ndump\n";
    }
    auto dumps = play(keys);
    ASSERT_EQ(dumps.size(), 5u);
    std::vector<std::pair<double, double>> board;  // where the board's container stands on the screen
    for (const Node& d : dumps) {
        const auto shown = rings(d);
        ASSERT_EQ(shown.size(), 1u);
        const double x = num(*shown[0], "wx"), y = num(*shown[0], "wy");
        // The scroll area: 270 to 1170 up the screen, the whole width across.
        EXPECT_GE(y - 45, 270 - 1);
        EXPECT_LE(y + 45, 1170 + 1);
        EXPECT_GE(x - 45, -1);
        EXPECT_LE(x + 45, 810 + 1);
        const Node* container = findNode(d, [](const Node& n) { return str(n, "kind") == "Sprite" && num(n, "w") > 810; });
        ASSERT_NE(container, nullptr);
        board.emplace_back(num(*container, "wx"), num(*container, "wy"));
    }
    // Each way the cursor went, the board scrolled the other way under it.
    EXPECT_LT(board[1].first, board[0].first - 300) << "right";
    EXPECT_GT(board[2].second, board[1].second + 300) << "down";
    EXPECT_GT(board[3].first, board[2].first + 300) << "left";
    EXPECT_LT(board[4].second, board[3].second - 300) << "up";
}

// A popup, the review prompt and the host's ads take every key: the pause popup's buttons by Tab
// and Enter, with the board cursor under it unmoved; the prompt's answers, with the title menu
// under it unfocused; under the ad wall nothing moves until back closes it.
TEST_F(KeyboardFlow, ThePopupThePromptAndTheAdsTakeEveryKey) {
    // The cursor shown, then the focus to the last bar button (pause) and Enter: the pause popup.
    auto paused = play(testflow::toPlayScreen(1) + "frames 30\nkey up\nkey shift-tab\nkey enter\nframes 10\n"
                       "key up\nframes 1\ndump\nkey enter\nframes 10\ndump\nkey up\nframes 1\ndump\n");
    ASSERT_EQ(paused.size(), 3u);
    ASSERT_NE(findNode(paused[0], [](const Node& n) { return str(n, "class") == "PopupLayer"; }), nullptr);
    // The popup's ring on its first button, and the pause button's under the popup; none on the board.
    EXPECT_EQ(rings(paused[0]).size(), 2u);
    EXPECT_EQ(findNode(paused[1], [](const Node& n) { return str(n, "class") == "PopupLayer"; }), nullptr)
        << "Enter pressed the popup's first button, back to the game";
    ASSERT_EQ(running(paused[1]), "GScene");
    const Board b = boardOf(paused[2]);
    const auto cursor = rings(paused[2]);
    ASSERT_EQ(cursor.size(), 1u);
    ASSERT_EQ(b.ys.size(), 8u);
    EXPECT_NEAR(num(*cursor[0], "wy"), b.ys[3], 1) << "the up pressed under the popup did not move the cursor";

    auto prompt = play(testflow::toTitleMenu() + "key shift-tab\nframes 1\ndump\nkey enter\nframes 1\ndump\n", {{"GameOverCnt", "20"}});
    ASSERT_EQ(prompt.size(), 2u);
    EXPECT_EQ(rings(prompt[0]).size(), 1u);
    EXPECT_EQ(findNode(prompt[1], [](const Node& n) { return str(n, "class") == "ReviewLayer"; }), nullptr);
    EXPECT_EQ(storedInt(store(), "GameOverCnt"), 0) << "the last answer, later, was pressed";

    auto wall = play(testflow::toTitleMenu() + "key shift-tab\nkey shift-tab\nkey enter\nframes 2\nkey shift-tab\n"
                     "frames 1\ndump\nback\nframes 2\nkey shift-tab\nframes 1\ndump\n");
    ASSERT_EQ(wall.size(), 2u);
    EXPECT_NE(std::find(wall[0].at("host_calls").get<picojson::array>().begin(), wall[0].at("host_calls").get<picojson::array>().end(),
                        picojson::value("imobileWallAdDisp")),
              wall[0].at("host_calls").get<picojson::array>().end());
    EXPECT_EQ(ringedItem(wall[0]), "recommend.png") << "the key under the wall moved nothing";
    EXPECT_EQ(ringedItem(wall[1]), "howto.png") << "with the wall closed the keys are the menu's again";
}
