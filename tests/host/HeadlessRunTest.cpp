// Whole runs of the headless host: the way from the launch to the first play screen as a script
// sees it, the saved progress a tap leaves in the store, and the bad inputs that must end in a message or a fallback, never a
// crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "MineProcess.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;

namespace {

// The closed panels of a dumped scene, in dump order.
std::vector<const picojson::object*> closedPanels(const picojson::object& dump) {
    std::vector<const picojson::object*> panels;
    for (auto* n : allNodes(dump.at("scene").get<picojson::object>()))
        if (str(*n, "image") == "back_panel.png" && num(*n, "tag") == 1) panels.push_back(n);
    return panels;
}

class HeadlessRun : public BuiltAssetsTest {
protected:
    TempDir dir;
    std::vector<std::string> base() { return {"--data", kAssets, "--store", dir.file("store.sqlite"), "--lang", "en", "--seed", "7"}; }
};

}  // namespace

TEST_F(HeadlessRun, TheTitleMenuLeadsToTheEasyStageOnePlayScreenWithEveryPanelClosed) {
    auto run = runMine(base(), dir.file("s.txt"), testflow::toPlayScreen(1) + "frames 30\ndump " + dir.file("d.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto dump = readDump(dir.file("d.json"));
    auto& scene = dump.at("scene").get<picojson::object>();
    EXPECT_EQ(str(scene, "kind"), "Scene");

    bool playScreen = false, heading = false;
    for (auto* n : allNodes(scene)) {
        playScreen |= str(*n, "class") == "GScene";
        heading |= str(*n, "text") == "EASY STAGE 01";
    }
    EXPECT_TRUE(playScreen);
    EXPECT_TRUE(heading);

    picojson::value stages;
    picojson::parse(stages, readText(kAssets + "/stage_easy.json"));
    auto& first = stages.get("1").get<picojson::object>();
    int cols = static_cast<int>(first.at("banmen_x").get<double>());
    int rows = static_cast<int>(first.at("banmen_y").get<double>());
    EXPECT_EQ(closedPanels(dump).size(), static_cast<size_t>(cols * rows));
    for (const char* member : {"sounds", "log", "host_calls", "messages"}) EXPECT_TRUE(dump.count(member)) << member;
}

TEST_F(HeadlessRun, SameSeedGivesTheSameDump) {
    // An ad server that never answers, so no answer can land in the log at a varying frame.
    ember::test::LoopbackHttpServer silent([](const std::string&) { return ember::test::LoopbackHttpServer::Reply::silent(); },
                                           std::chrono::seconds(60));
    auto once = [&](const std::string& name) {
        TempDir d;
        std::string s = testflow::toPlayScreen(1) + "frames 20\ntap 405 700\nframes 20\ndump " + dir.file(name) + "\n";
        auto run = runMine({"--data", kAssets, "--store", d.file("store.sqlite"), "--lang", "en", "--seed", "7",
                            "--ad-server", silent.url()},
                           d.file("s.txt"), s);
        EXPECT_EQ(run.status, 0) << run.errors;
        return readText(dir.file(name));
    };
    std::string a = once("a.json"), b = once("b.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(HeadlessRun, FirstOpenTapIsSavedInTheStoreFileUnderMissingDirectories) {
    std::string store = dir.path() + "/not/yet/there/store.sqlite";
    auto first = runMine({"--data", kAssets, "--store", store, "--lang", "en"}, dir.file("a.txt"),
                         testflow::toPlayScreen(1) + "frames 30\ndump " + dir.file("a.json") + "\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto dump = readDump(dir.file("a.json"));
    auto panels = closedPanels(dump);
    ASSERT_FALSE(panels.empty());
    const auto& p = *panels[panels.size() / 2];

    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.1f %.1f\n", num(p, "wx"), num(p, "wy"));
    auto second = runMine({"--data", kAssets, "--store", store, "--lang", "en"}, dir.file("b.txt"),
                          testflow::toPlayScreen(1) + "frames 30\n" + tap + "frames 30\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), 1);
}

TEST_F(HeadlessRun, DamagedStoreIsMovedAsideAndTheGameStarts) {
    std::string store = dir.file("store.sqlite");
    writeText(store, std::string(4096, '\x5a'));
    auto run = runMine({"--data", kAssets, "--store", store, "--lang", "en"}, dir.file("s.txt"),
                       testflow::toPlayScreen(1) + "frames 10\ndump " + dir.file("d.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        kept |= e.path().filename().string().rfind("store.sqlite.damaged", 0) == 0 && e.file_size() == 4096;
    EXPECT_TRUE(kept) << "the damaged file must be kept beside the new store";
    auto dump = readDump(dir.file("d.json"));
    EXPECT_FALSE(closedPanels(dump).empty());
}

TEST(HeadlessBadInput, BadScriptLineStopsBeforePlayingWithStatusTwo) {
    TempDir dir;
    auto run = runMine({"--data", dir.path()}, dir.file("s.txt"),
                       "frames 1\ndump " + dir.file("d.json") + "\ntap 1 two\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("line 3"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.json"))) << "nothing may run before the script was read";
}

TEST(HeadlessBadInput, UnknownHostAnswerIsABadLineCaughtBeforePlaying) {
    TempDir dir;
    // A clock line without --sim-clock: the game reads the real clock, which no line moves.
    for (const char* line : {"host noSuchMethod 1", "host isZaiko yes", "host showMovieAd 1", "host isMovieShow 5",
                             "clock 60"}) {
        auto run = runMine({"--data", dir.path(), "--store", dir.file("s.sqlite")}, dir.file("s.txt"),
                           "frames 1\ndump " + dir.file("d.json") + "\n" + line + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.errors.find("line 3"), std::string::npos) << line << ": " << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.file("d.json"))) << line << ": nothing may run first";
    }
}

TEST(HeadlessBadInput, MissingDataFilesFallBackWithLogLines) {
    TempDir dir;
    // Nothing but the EASY button's picture, so that a player can still reach the board.
    std::filesystem::create_directory(dir.file("bare"));
    const std::string easyButton = std::string(MINE_ASSET_DIR) + "/mine_button_easy.png";
    if (!std::filesystem::exists(easyButton)) GTEST_SKIP() << "no assets";
    std::filesystem::copy_file(easyButton, dir.file("bare/mine_button_easy.png"));
    auto run = runMine({"--data", dir.file("bare"), "--store", dir.file("s.sqlite")}, dir.file("s.txt"),
                       testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes 30\ndump " + dir.file("d.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto dump = readDump(dir.file("d.json"));
    std::string log;
    for (auto& line : dump.at("log").get<picojson::array>()) log += line.get<std::string>() + "\n";
    EXPECT_NE(log.find("stage_easy.json"), std::string::npos) << log;
}

TEST(HeadlessBadInput, MissingScriptOrAssetDirectory) {
    TempDir dir;
    auto noScript = runMineArgs({"--data", dir.path(), "--script", dir.file("none.txt")}, dir.file("a"));
    EXPECT_EQ(noScript.status, 2);
    EXPECT_NE(noScript.errors.find("cannot read the script"), std::string::npos) << noScript.errors;

    auto noAssets = runMine({"--data", dir.file("nowhere")}, dir.file("s.txt"), "frames 1\n");
    EXPECT_EQ(noAssets.status, 1);
    EXPECT_NE(noAssets.errors.find("asset directory"), std::string::npos) << noAssets.errors;

    writeText(dir.file("plain"), "not a directory");
    auto fileAsAssets = runMine({"--data", dir.file("plain")}, dir.file("s.txt"), "frames 1\n");
    EXPECT_EQ(fileAsAssets.status, 1);
    EXPECT_NE(fileAsAssets.errors.find("is not a directory"), std::string::npos) << fileAsAssets.errors;
}

TEST_F(HeadlessRun, SurfaceLossRebuildsTheSamePicture) {
    // Two runs of the same game: one loses its GL context before the last frame. That frame must
    // be the same picture in both.
    auto play = [&](const std::string& name, bool lose) {
        TempDir d;
        std::string script = testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes 60\n" + std::string(lose ? "surface-lost\n" : "") +
                             "frames 1\nscreenshot " + dir.file(name + ".png") + "\ndump " + dir.file(name + ".json") + "\n";
        auto run = runMine({"--data", kAssets, "--store", d.file("s.sqlite"), "--lang", "en", "--seed", "7"},
                           d.file("s.txt"), script);
        EXPECT_EQ(run.status, 0) << run.errors;
        return readText(dir.file(name + ".png"));
    };
    std::string kept = play("kept", false), lost = play("lost", true);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept == lost) << "the frame after the context came back differs";

    auto dump = readDump(dir.file("lost.json"));
    bool logged = false;
    for (auto& line : dump.at("log").get<picojson::array>()) logged |= line.get<std::string>() == "0610 main call-B1";
    EXPECT_TRUE(logged) << "the later renderer init did not run";
}
