// The fixture of the whole-flow tests that play one stage through the headless host with the
// built assets: a stage table of the test's own (every EASY stage the same board), a store the
// test presets, scripts that start on the play screen, and the board read from a probe game.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameDump.h"
#include "MineProcess.h"
#include "tests/support/ToPlayScreen.h"

namespace hosttest {

class StageFlowTest : public BuiltAssetsTest {
protected:
    void SetUp() override {
        BuiltAssetsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The built assets, with the test's own stage table in place of EASY's.
        linkAssetsButEasyStages(data());
        board(8, 8, 6);
    }

    std::string data() const { return dir.file("data"); }
    std::string store() const { return dir.file("store/progress.sqlite"); }

    void board(int cols, int rows, int bombs) { writeText(data() + "/stage_easy.json", easyStageTable(cols, rows, bombs)); }

    // Values the store holds before the game starts (integers, or strings when quoted).
    void preset(const std::string& key, const std::string& value) { presets_[key] = value; }

    void writeStore(const std::string& path) { hosttest::writeStore(path, presets_); }

    int stored(const std::string& key) { return storedInt(store(), key); }

    std::vector<std::string> args(const std::string& storePath) const {
        std::vector<std::string> a = {"--data", data(), "--store", storePath, "--lang", lang, "--seed", "7"};
        a.insert(a.end(), extraArgs.begin(), extraArgs.end());
        return a;
    }

    // Plays the script from the launch (in the store the presets make) and returns each dump it
    // names with a bare `dump` line, in order. The script starts on the play screen of `mode`,
    // or where the launch leads when toBoard is false.
    std::vector<Node> play(const std::string& body, const std::string& storePath, bool toBoard = true) {
        int dumps = 0;
        const std::string script = (toBoard ? testflow::toPlayScreen(mode) : "") + numberedDumps(body, dir, dumps);
        writeStore(storePath);
        auto run = runMine(args(storePath), dir.file("script.txt"), script);
        EXPECT_EQ(run.status, 0) << run.errors;
        lastOutput = run.output;
        return readNumberedDumps(dir, dumps);
    }

    // The board after the first tap at the centre, from a game of its own on a store of its own.
    Board probe() {
        std::filesystem::remove_all(dir.file("probe"));  // a fresh game, never a stage to resume
        auto dumps = play("frames 30\ntap 405 719\nframes 30\ndump\n", dir.file("probe/progress.sqlite"));
        return dumps.empty() ? Board{} : boardOf(dumps[0]);
    }

    // From the launch to the clear: the first tap and then every safe panel.
    std::string clearLines(const Board& b) {
        std::string s = "frames 30\ntap 405 719\nframes 30\n";
        for (const Point& p : b.safeTaps()) s += tapLine(p) + "frames 2\n";
        return s + "frames 30\n";
    }

    // n taps on the board, each followed by a dump after the popup that opens has settled.
    static std::string tapsWithDumps(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "tap 405 719\nframes 30\ndump\n";
        return s;
    }

    TempDir dir;
    std::string lastOutput;  // the host's standard output of the last play()
    int mode = 1;  // the title menu's button the games start from
    std::string lang = "en";
    std::vector<std::string> extraArgs;

private:
    std::map<std::string, std::string> presets_;
};

}  // namespace hosttest
