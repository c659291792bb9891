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
