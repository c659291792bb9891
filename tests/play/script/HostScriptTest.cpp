// A stage played to a clear and another to a game over by the headless host's scripts (each
// reaching the board through the title menu); the dumps show the opened panels, flags, mines and the mine counter.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <picojson.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/ToPlayScreen.h"

namespace {

class HostRun {
public:
    HostRun() {
        char pattern[] = "/tmp/play-script-XXXXXX";
        dir_ = mkdtemp(pattern);
        // The game's own assets for the screens on the way to the board; the board's pieces and
        // stage table are this test's.
        std::error_code ec;
        std::filesystem::copy(MINE_ASSET_DIR, dir_, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, ec);
        png("back_panel.png", 90, 90);
        for (const char* b : {"flag_on_red.png", "flag_off.png", "screen_default.png", "screen_small.png"})
            png(b, 120, 120);
    }
    ~HostRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void stage(int cols, int rows, int bombs) {
        std::ofstream out(dir_ + "/stage_easy.json");
        out << "{";
        for (int s = 1; s <= 10; ++s)
            out << (s > 1 ? "," : "") << '"' << s << "\":{\"name\":\"s\",\"banmen_x\":" << cols
                << ",\"banmen_y\":" << rows << ",\"bomb\":" << bombs << ",\"getpoint\":1}";
        out << "}";
    }

    // Runs the script and reads the dump it ends with.
    // Every run starts on a fresh store: a stage left in play by the last run would be resumed.
    picojson::value play(const std::string& script, const std::string& toBoard = testflow::toPlayScreen(1)) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dir_ + "/store.db" + suffix);
        std::ofstream(dir_ + "/script.txt") << toBoard << script << "dump " << dir_ << "/dump.json\nquit\n";
        const std::string cmd = std::string("timeout 120 ") + MINE_HOST_EXE + " --headless --seed 7 --ad-server http://127.0.0.1:9/ --script " +
                                dir_ + "/script.txt --data " + dir_ + " --store " + dir_ + "/store.db > " + dir_ +
                                "/out.txt 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir_ + "/dump.json");
        std::stringstream text;
        text << in.rdbuf();
        picojson::value dump;
        const std::string err = picojson::parse(dump, text.str());
        EXPECT_TRUE(err.empty()) << err;
        return dump;
    }

private:
    void png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 180, 180, 180, 255));
        IMG_SavePNG(s, (dir_ + "/" + name).c_str());
        SDL_FreeSurface(s);
    }
    std::string dir_;
};

using Node = picojson::object;

const Node* playScreen(const picojson::value& dump) {
    const Node& scene = dump.get("scene").get<Node>();
    for (const auto& child : scene.at("children").get<picojson::array>())
        if (child.contains("class") && child.get("class").get<std::string>() == "GScene") return &child.get<Node>();
    return nullptr;
}

void walk(const Node& node, const std::function<void(const Node&)>& visit) {
    visit(node);
    if (node.count("children"))
        for (const auto& c : node.at("children").get<picojson::array>()) walk(c.get<Node>(), visit);
}

std::string str(const Node& n, const char* key) {
    auto it = n.find(key);
    return it != n.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
}
int num(const Node& n, const char* key) {
    auto it = n.find(key);
    return it != n.end() && it->second.is<double>() ? static_cast<int>(it->second.get<double>()) : -9999;
}

struct Census {
    int closed = 0, opened = 0, mines = 0;  // panel sprites by tag
    std::map<std::string, int> images;
    std::string counter;
};

Census census(const Node& screen) {
    Census c;
    for (const auto& child : screen.at("children").get<picojson::array>()) {
        const Node& n = child.get<Node>();
        if (str(n, "image") == "back_panel.png" && num(n, "z") == 2) {
            const int tag = num(n, "tag");
            c.closed += tag == 1;
            c.opened += tag == 2;
            c.mines += tag == 3;
        }
        if (num(n, "tag") == 151) c.counter = str(n, "text");
    }
    walk(screen, [&](const Node& n) {
        if (str(n, "kind") == "Sprite") ++c.images[str(n, "image")];
    });
    return c;
}

std::vector<std::string> sounds(const picojson::value& dump) {
    std::vector<std::string> out;
    for (const auto& s : dump.get("sounds").get<picojson::array>()) out.push_back(s.get<std::string>());
    return out;
}

int flagToggleY(const picojson::value& dump) {
    int y = -1;
    if (const Node* screen = playScreen(dump))
        walk(*screen, [&](const Node& n) {
            if (str(n, "kind") == "Toggle" && num(n, "tag") == 101) y = num(n, "wy");
        });
    EXPECT_GE(y, 0) << "no open/flag toggle on the screen";
    return y;
}

}  // namespace

TEST(HostScript, OneTapClearsABoardWithoutMines) {
    HostRun run;
    run.stage(9, 9, 0);
    const auto dump = run.play("frames 30\ntap 405 719\nframes 30\n");
    const Node* screen = playScreen(dump);
    ASSERT_NE(screen, nullptr);
    Census c = census(*screen);
    EXPECT_EQ(c.opened, 81);
    EXPECT_EQ(c.closed, 0);
    EXPECT_EQ(c.images["front_panel.png"], 81);
    EXPECT_EQ(c.images["sorvik_stageclear.png"], 1);
    EXPECT_EQ(c.counter, "00");
    // The title menu's button sound, then the board's.
    EXPECT_EQ(sounds(dump), (std::vector<std::string>{"button.mp3", "kezuru.mp3", "stageclear.mp3"}));
}

TEST(HostScript, FlagThenAMineEndsTheGameShowingEveryMine) {
    HostRun run;
    // Only the first tap's 3 x 3 block and one more panel are safe, so of the two bottom
    // corners at least one is a mine.
    run.stage(9, 9, 71);
    // The open/flag toggle stands above the host's banner: find it on the screen first.
    const std::string toggle = "tap 405 " + std::to_string(flagToggleY(run.play("frames 30\n"))) + "\n";
    const auto dump = run.play(
        "frames 30\n"
        "tap 405 719\n"   // centre: the safe block opens
        + toggle +         // flag mode
        "tap 765 1079\n"  // flag the top-right corner
        + toggle +         // back to open mode
        "tap 45 359\n"    // bottom-left corner
        "tap 765 359\n"   // bottom-right corner
        "frames 30\n");
    const Node* screen = playScreen(dump);
    ASSERT_NE(screen, nullptr);
    Census c = census(*screen);
    EXPECT_EQ(c.mines, 71);
    EXPECT_GE(c.opened, 9);
    EXPECT_EQ(c.images["bomb_red.png"], 1);
    EXPECT_EQ(c.images["bomb.png"], 70);
    EXPECT_EQ(c.images["flag_red.png"], 1);  // the flag stays where it was put
    EXPECT_EQ(c.images["sorvik_gameover.png"], 1);
    EXPECT_EQ(c.counter, "70");
    const auto played = sounds(dump);
    // The game over's sound; a tap that lands after it opens the first result popup.
    auto bomb = std::find(played.begin(), played.end(), "bomb.mp3");
    ASSERT_NE(bomb, played.end());
    for (auto after = bomb + 1; after != played.end(); ++after) EXPECT_EQ(*after, "achievment.mp3");
    EXPECT_EQ(std::count(played.begin(), played.end(), "flag.mp3"), 1);
}

namespace {

// The 9 x 9 board's panels by index (row * 9 + col, row 0 at the bottom) as the dump shows them:
// their tags, and the flags on them.
struct BoardView {
    std::vector<int> tags = std::vector<int>(81, 0);
    int flags = 0;
};

int panelIndex(const Node& n) { return (num(n, "wy") - 359) / 90 * 9 + (num(n, "wx") - 45) / 90; }

BoardView boardView(const picojson::value& dump) {
    BoardView v;
    const Node* screen = playScreen(dump);
    EXPECT_NE(screen, nullptr);
    if (!screen) return v;
    for (const auto& child : screen->at("children").get<picojson::array>()) {
        const Node& n = child.get<Node>();
        const int i = panelIndex(n);
        if (num(n, "z") != 2 || i < 0 || i >= 81) continue;
        if (str(n, "image") == "back_panel.png") v.tags[static_cast<size_t>(i)] = num(n, "tag");
        if (str(n, "image") == "flag_red.png") ++v.flags;
    }
    return v;
}

std::string at(const char* verb, int index) {
    return std::string(verb) + " " + std::to_string(45 + 90 * (index % 9)) + " " + std::to_string(359 + 90 * (index / 9)) + "\n";
}

// A panel of the first tap's opened block with mines around it and a safe closed neighbour.
struct Chord {
    int panel = -1;
    std::vector<int> mines;
    int safe = -1;
};

// The neighbours of a panel of the 9 x 9 board.
std::vector<int> neighbours(int panel) {
    std::vector<int> out;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            const int col = panel % 9 + dc, row = panel / 9 + dr;
            if ((dr != 0 || dc != 0) && col >= 0 && col <= 8 && row >= 0 && row <= 8) out.push_back(row * 9 + col);
        }
    return out;
}

Chord findChord(const BoardView& v) {
    for (int i = 0; i < 81; ++i) {
        if (v.tags[static_cast<size_t>(i)] != 2) continue;
        Chord c{i, {}, -1};
        for (int q : neighbours(i)) {
            if (v.tags[static_cast<size_t>(q)] == 3) c.mines.push_back(q);
            if (v.tags[static_cast<size_t>(q)] == 1) c.safe = q;
        }
        if (!c.mines.empty() && c.safe >= 0) return c;
    }
    return {};
}

}  // namespace

// A right click (alt-tap) flags whatever the toggle shows; on an opened number with as many flags
// around it, it opens the rest of its neighbours; a wrong flag's mine ends the game; with fewer
// flags it does nothing.
TEST(HostScript, AltTapFlagsAndChordsANumber) {
    HostRun run;
    run.stage(9, 9, 50);
    const std::string start = "frames 30\ntap 405 719\n";
    const BoardView first = boardView(run.play(start + "frames 10\n"));
    const Chord c = findChord(first);
    ASSERT_GE(c.panel, 0) << "no opened number next to a safe closed panel on this board";
    const int n = static_cast<int>(c.mines.size());
    std::string flags;
    for (int m : c.mines) flags += at("alt-tap", m);

    {   // All its mines flagged: the chord opens the safe neighbour.
        const auto dump = run.play(start + flags + at("alt-tap", c.panel) + "frames 10\n");
        const BoardView v = boardView(dump);
        EXPECT_EQ(v.tags[static_cast<size_t>(c.safe)], 2);
        EXPECT_EQ(v.flags, n);
        Census k = census(*playScreen(dump));
        char left[16];
        std::snprintf(left, sizeof left, "%02d", 50 - n);
        EXPECT_EQ(k.counter, left);
        EXPECT_EQ(k.images["sorvik_gameover.png"], 0);
        const auto played = sounds(dump);
        EXPECT_EQ(std::count(played.begin(), played.end(), "flag.mp3"), n);
        EXPECT_EQ(std::count(played.begin(), played.end(), "kezuru.mp3"), 2);  // the first tap, the chord
    }
    {   // One flag short: nothing opens.
        std::string fewer;
        for (size_t k = 1; k < c.mines.size(); ++k) fewer += at("alt-tap", c.mines[k]);
        const BoardView v = boardView(run.play(start + fewer + at("alt-tap", c.panel) + "frames 10\n"));
        EXPECT_EQ(v.tags, first.tags);
        EXPECT_EQ(v.flags, n - 1);
    }
    {   // The safe panel flagged in place of a mine: the chord reaches that mine, the game is over.
        std::string wrong = at("alt-tap", c.safe);
        for (size_t k = 1; k < c.mines.size(); ++k) wrong += at("alt-tap", c.mines[k]);
        const auto dump = run.play(start + wrong + at("alt-tap", c.panel) + "frames 10\n");
        Census k = census(*playScreen(dump));
        EXPECT_EQ(k.images["sorvik_gameover.png"], 1);
        EXPECT_EQ(k.images["bomb_red.png"], 1);
    }
    {   // Twice on a closed panel: flagged, then not; the toggle still says open.
        const auto dump = run.play(start + at("alt-tap", c.safe) + at("alt-tap", c.safe) + at("tap", c.safe) + "frames 10\n");
        const BoardView v = boardView(dump);
        EXPECT_EQ(v.flags, 0);
        EXPECT_EQ(v.tags[static_cast<size_t>(c.safe)], 2);  // the plain tap after it opened it
    }
}

// Away from the board the alternate tap is a plain tap: it starts a mode from the title menu.
TEST(HostScript, AltTapOnTheTitleMenuIsATap) {
    HostRun run;
    run.stage(9, 9, 10);
    std::string toBoard = testflow::toPlayScreen(1);
    toBoard.replace(toBoard.find("tap "), 4, "alt-tap ");
    ASSERT_NE(playScreen(run.play("frames 30\n", toBoard)), nullptr);
}

namespace {

// The panels (indices) drawn pressed, darker than white.
std::vector<int> pressedPanels(const picojson::value& dump) {
    std::vector<int> out;
    const Node* screen = playScreen(dump);
    if (!screen) return out;
    for (const auto& child : screen->at("children").get<picojson::array>()) {
        const Node& n = child.get<Node>();
        const int i = panelIndex(n);
        if (num(n, "z") != 2 || i < 0 || i >= 81 || str(n, "image") != "back_panel.png") continue;
        if (n.at("color").get<picojson::array>()[0].get<double>() < 255) out.push_back(i);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> closedAround(const BoardView& v, int panel) {
    std::vector<int> out;
    for (int q : neighbours(panel))
        if (v.tags[static_cast<size_t>(q)] != 2) out.push_back(q);
    return out;
}

}  // namespace

// The right button held shows what its release acts on: the closed panel it flags, or on a number
// the closed unflagged neighbours its chord opens (flags matching or not); the middle button
// chords a number and does nothing on a closed panel. A drag shows nothing and acts on nothing.
TEST(HostScript, HeldButtonsShowWhatTheyActOnAndTheMiddleOneChords) {
    HostRun run;
    run.stage(9, 9, 50);
    const std::string start = "frames 30\ntap 405 719\n";
    const BoardView first = boardView(run.play(start + "frames 10\n"));
    const Chord c = findChord(first);
    ASSERT_GE(c.panel, 0) << "no opened number next to a safe closed panel on this board";
    std::string flags = "button right\n";
    for (int m : c.mines) flags += at("tap", m);
    std::vector<int> unflagged;
    for (int q : closedAround(first, c.panel))
        if (std::find(c.mines.begin(), c.mines.end(), q) == c.mines.end()) unflagged.push_back(q);

    struct Case {
        const char* what;
        std::string hold;                   // the lines up to the held press
        std::vector<int> pressed;           // shown pressed while held
        std::string release;
        int safeTag;                        // the safe neighbour's tag after the release
        int flags;                          // flags on the board after it
    };
    const Case cases[] = {
        {"right on a closed panel", "button right\n" + at("down", c.safe), {c.safe}, at("up", c.safe), 1, 1},
        {"right on a number, no flags", "button right\n" + at("down", c.panel), closedAround(first, c.panel),
         at("up", c.panel), 1, 0},
        {"right on a number, flagged", flags + at("down", c.panel), unflagged, at("up", c.panel), 2,
         static_cast<int>(c.mines.size())},
        {"middle on a number, flagged", flags + "button middle\n" + at("down", c.panel), unflagged, at("up", c.panel),
         2, static_cast<int>(c.mines.size())},
        {"middle on a closed panel", "button middle\n" + at("down", c.safe), {}, at("up", c.safe), 1, 0},
        {"right dragged off", "button right\n" + at("down", c.safe), {c.safe}, "move 405 1300\nup 405 1300\n", 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<int> want = k.pressed;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(pressedPanels(run.play(start + "frames 10\n" + k.hold + "frames 2\n")), want);
        const auto after = run.play(start + "frames 10\n" + k.hold + "frames 2\n" + k.release + "frames 10\n");
        EXPECT_TRUE(pressedPanels(after).empty()) << "the press is gone with the release";
        const BoardView v = boardView(after);
        EXPECT_EQ(v.tags[static_cast<size_t>(c.safe)], k.safeTag);
        EXPECT_EQ(v.flags, k.flags);
    }
}
