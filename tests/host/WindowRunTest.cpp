// The game in a real window (run under a virtual display by the test suite): scripted taps lead
// through the title menu to the board, whose first open tap is saved; the game ending the
// application closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "GameDump.h"
#include "MineProcess.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;

namespace {
// Sets (or, with null, unsets) environment variables for the life of the object; the game a test
// starts inherits them.
class EnvScope {
public:
    EnvScope(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~EnvScope() {
        for (const auto& [name, old] : saved_) {
            if (old) setenv(name.c_str(), old->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
}  // namespace

TEST(Window, ScriptedTapReachesThePlayScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    TempDir dir;
    std::string store = dir.file("store.sqlite");
    writeText(dir.file("s.txt"), testflow::toPlayScreen(1) + "wait 0.5\ntap 405 719\nwait 0.5\nscreenshot " +
                                     dir.file("w.png") + "\ndump " + dir.file("d.json") + "\nquit\n");
    auto run = runMineArgs({"--data", MINE_ASSET_DIR, "--store", store, "--lang", "en", "--script", dir.file("s.txt")},
                           dir.file("err.txt"), /*window=*/true);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::file_size(dir.file("w.png")) > 0);

    auto dump = readDump(dir.file("d.json"));
    int opened = 0;
    for (auto* n : allNodes(dump.at("scene").get<picojson::object>()))
        opened += str(*n, "image") == "front_panel.png";
    EXPECT_GT(opened, 0) << "the tap opened no panel";

    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), 1);
}

TEST(Window, TheGameEndingTheApplicationClosesTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    TempDir dir;
    std::string store = dir.file("store.sqlite");
    // The review prompt is due; writing a review on the Amazon build ends the application.
    writeStore(store, {{"GameOverCnt", "20"}});
    writeText(dir.file("s.txt"), testflow::toTitleMenu() + "tap 405 549\nwait 3\ndump " + dir.file("d.json") + "\nquit\n");
    auto run = runMineArgs(
        {"--data", MINE_ASSET_DIR, "--store", store, "--lang", "en", "--build", "amazon", "--script", dir.file("s.txt")},
        dir.file("err.txt"), /*window=*/true);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("mine: the game ended the application"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.json"))) << "the window stayed open after the game ended";
}

// In the window a press that leaves the picture is no tap: on the title menu, EASY pressed and
// released below the window, or dragged above it and released back on the button, starts nothing.
TEST(Window, APressThatLeavesThePictureStartsNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    TempDir dir;
    std::string store = dir.file("store.sqlite");
    writeText(dir.file("s.txt"), testflow::toTitleMenu() + "down 215 669\nmove 215 400\nup 215 -60\nwait 0.2\n" +
                                     "down 215 669\nmove 215 1500\nmove 215 669\nup 215 669\nwait 0.5\ndump " +
                                     dir.file("d.json") + "\nquit\n");
    auto run = runMineArgs({"--data", MINE_ASSET_DIR, "--store", store, "--lang", "en", "--script", dir.file("s.txt")},
                           dir.file("err.txt"), /*window=*/true);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto dump = readDump(dir.file("d.json"));
    const auto& children = dump.at("scene").get<picojson::object>().at("children").get<picojson::array>();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(str(children.front().get<picojson::object>(), "class"), "Top");
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), -1);
}

// The window host starts the music as a phone host does when its activity starts; the switch on
// the title menu is for sound effects, so the music plays with it off too.
TEST(Window, MusicStartsWithTheWindowWhateverTheSoundSwitch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    for (const char* soundSwitch : {"1", "0"}) {
        TempDir dir;
        std::string store = dir.file("store.sqlite");
        writeStore(store, {{"key_sound_onoff", soundSwitch}});
        writeText(dir.file("s.txt"), testflow::toTitleMenu() + "dump " + dir.file("d.json") + "\nquit\n");
        auto run = runMineArgs({"--data", MINE_ASSET_DIR, "--store", store, "--lang", "en", "--script", dir.file("s.txt")},
                               dir.file("err.txt"), /*window=*/true);
        ASSERT_EQ(run.status, 0) << run.errors;
        // A machine without a sound device says so in one line, without the sound library's own
        // account of it.
        EXPECT_LE(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
        EXPECT_EQ(run.errors.find("ALSA lib"), std::string::npos) << run.errors;
        const auto sounds = soundsOf(readDump(dir.file("d.json")));
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "seisen.mp3"), 1) << "sound switch " << soundSwitch;
    }
}

// With no display SDL would fall back to a driver that shows nothing, and the game would run in no
// window for ever: the window host says so and exits 1 instead, unless such a driver was asked for
// by name. (The script quits at once, so a window that does open ends the run with status 0.)
TEST(Window, NoDisplayIsSaidAndEndsTheRunUnlessAnInvisibleDriverWasAskedFor) {
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    const struct {
        const char* driver;  // SDL_VIDEODRIVER; null: unset
        int status;
    } cases[] = {{nullptr, 1}, {"offscreen", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "no SDL_VIDEODRIVER");
        EnvScope env{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", c.driver}};
        TempDir dir;
        writeText(dir.file("s.txt"), "wait 0.2\nquit\n");
        auto run = runMineArgs({"--data", MINE_ASSET_DIR, "--store", dir.file("store.sqlite"), "--offline", "--script",
                                dir.file("s.txt")},
                               dir.file("err.txt"), /*window=*/true);
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_EQ(run.errors.find("mine: no window can be opened here") != std::string::npos, c.status == 1) << run.errors;
    }
}

namespace {
// One window run on a store: its script's dumps (written as "dump NAME") come back by name.
struct WindowRun {
    TempDir dir;
    std::string store = dir.file("store.sqlite");
    int runs = 0;

    MineRun play(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--data", MINE_ASSET_DIR, "--store", store, "--offline", "--script",
                                         dir.file("s" + std::to_string(++runs) + ".txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string text;
        for (size_t start = 0, end; (end = script.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = script.substr(start, end - start);
            text += (line.rfind("dump ", 0) == 0 ? "dump " + dir.file(line.substr(5) + ".json") : line) + "\n";
        }
        writeText(dir.file("s" + std::to_string(runs) + ".txt"), text);
        return runMineArgs(args, dir.file("err.txt"), /*window=*/true);
    }
    picojson::object window(const std::string& dumpName) {
        auto dump = readDump(dir.file(dumpName + ".json"));
        return dump.count("window") ? dump.at("window").get<picojson::object>() : picojson::object{};
    }
};

bool flag(const picojson::object& o, const char* member) {
    auto it = o.find(member);
    return it != o.end() && it->second.is<bool>() && it->second.get<bool>();
}
}  // namespace

TEST(Window, TheTitleIsTheGamesNameInItsLanguage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    for (const auto& [lang, title] : {std::pair{"en", "Minesweeper"}, {"ja", "マインスイーパー"}}) {
        SCOPED_TRACE(lang);
        WindowRun run;
        ASSERT_EQ(run.play("wait 0.2\ndump d\nquit\n", {"--lang", lang}).status, 0);
        EXPECT_EQ(str(run.window("d"), "title"), title);
    }
}

// Where the window stood, its size and full screen come back on the next start; F11 goes into
// full screen and back out to the same place and size.
TEST(Window, SizePlaceAndFullScreenComeBackOnTheNextStart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    // Once SDL has taken the window into full screen on X11, the leak checker's tracer trips over
    // the dynamic TLS vector at exit in this toolchain (the crash named in hosts/mine/main.cpp):
    // these runs are not leak-checked; every other window run is.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(asan ? asan : "") + ":detect_leaks=0";
    EnvScope env{{"ASAN_OPTIONS", noLeakCheck.c_str()}};
    WindowRun run;
    writeStore(run.store, {{"desktop_window_placement", "\"120 90 405 719 0\""}});
    auto first = run.play("wait 0.3\ndump placed\nwindow-key F11\nwait 0.3\ndump full\nquit\n", {"--frame", "500x600"});
    ASSERT_EQ(first.status, 0) << first.errors;
    const auto placed = run.window("placed");
    EXPECT_EQ(std::vector<double>({num(placed, "x"), num(placed, "y"), num(placed, "w"), num(placed, "h")}),
              std::vector<double>({120, 90, 500, 600}));
    EXPECT_FALSE(flag(placed, "fullscreen"));
    EXPECT_TRUE(flag(run.window("full"), "fullscreen"));

    auto second = run.play("wait 0.3\ndump again\nwindow-key F11\nwait 0.3\ndump out\nquit\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_TRUE(flag(run.window("again"), "fullscreen"));
    const auto out = run.window("out");
    EXPECT_FALSE(flag(out, "fullscreen"));
    EXPECT_EQ(std::vector<double>({num(out, "x"), num(out, "y"), num(out, "w"), num(out, "h")}),
              std::vector<double>({120, 90, 500, 600}));
}

// A stored place the window cannot take is passed over: the window opens at its usual size,
// wholly on the screen (the suite's virtual screen is 1024 x 1600).
TEST(Window, AStoredPlaceTheWindowCannotTakeOpensItCentred) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    for (const char* stored : {"garbage", "1 2 3", "0 0 99999 5 0", "10 10 405 719 7", "-50000 -50000 405 719 0"}) {
        SCOPED_TRACE(stored);
        WindowRun run;
        writeStore(run.store, {{"desktop_window_placement", std::string("\"") + stored + "\""}});
        ASSERT_EQ(run.play("wait 0.2\ndump d\nquit\n").status, 0);
        const auto w = run.window("d");
        EXPECT_EQ(num(w, "w"), 405);
        EXPECT_EQ(num(w, "h"), 719);
        EXPECT_GE(num(w, "x"), 0);
        EXPECT_GE(num(w, "y"), 0);
        EXPECT_LE(num(w, "x") + num(w, "w"), 1024);
        EXPECT_FALSE(flag(w, "fullscreen"));
    }
}

// M switches the desktop's music off and on, and the next start remembers it; the game's own sound
// switch (for its effects) and its music calls stay as they were.
TEST(Window, TheMKeySwitchesTheMusicAndTheNextStartRemembersIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; the suite runs this under a virtual one";
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    WindowRun run;
    writeStore(run.store, {{"key_sound_onoff", "1"}});
    ASSERT_EQ(run.play("wait 0.3\ndump on\nwindow-key M\nframes 1\ndump off\nquit\n").status, 0);
    EXPECT_TRUE(flag(run.window("on"), "music"));
    EXPECT_FALSE(flag(run.window("off"), "music"));
    EXPECT_EQ(storedInt(run.store, "desktop_music_on"), 0);

    ASSERT_EQ(run.play("wait 0.3\ndump still-off\nwindow-key M\nframes 1\ndump on-again\nquit\n").status, 0);
    EXPECT_FALSE(flag(run.window("still-off"), "music"));
    const auto sounds = soundsOf(readDump(run.dir.file("still-off.json")));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "seisen.mp3"), 1) << "the game starts its music as always";
    EXPECT_TRUE(flag(run.window("on-again"), "music"));
    EXPECT_EQ(storedInt(run.store, "desktop_music_on"), 1);
    EXPECT_EQ(storedInt(run.store, "key_sound_onoff"), 1);
}
