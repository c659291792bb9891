// Whole runs of the headless host: the way from the launch to the first play screen as a script
// sees it, the saved progress a tap leaves in the store, and the bad inputs that must end in a message or a fallback, never a
// crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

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
    // A line that cannot be read, and a window key, which only the window's keyboard has.
    for (const char* bad : {"tap 1 two", "window-key M"}) {
        SCOPED_TRACE(bad);
        TempDir dir;
        auto run = runMine({"--data", dir.path()}, dir.file("s.txt"),
                           "frames 1\ndump " + dir.file("d.json") + "\n" + bad + "\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("line 3"), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.file("d.json"))) << "nothing may run before the script was read";
    }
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

// Whether the bytes are UTF-8 as a strict JSON reader takes it: no stray, cut, overlong or
// surrogate sequence.
bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 9;
        if (n == 9 || (n > 0 && i + n >= s.size())) return false;
        uint32_t cp = n == 0 ? b : b & (0x3F >> n);
        for (size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// A stage table damaged on the disk: the reader's complaint quotes the bytes near the fault, and
// the dump that carries the log line stays valid UTF-8 (the bytes written as \xHH).
TEST(HeadlessBadInput, DamagedDataFileQuotedInTheLogKeepsTheDumpValidUtf8) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("damaged"));
    const std::string easyButton = std::string(MINE_ASSET_DIR) + "/mine_button_easy.png";
    if (!std::filesystem::exists(easyButton)) GTEST_SKIP() << "no assets";
    std::filesystem::copy_file(easyButton, dir.file("damaged/mine_button_easy.png"));
    writeText(dir.file("damaged/stage_easy.json"), "{\"stage\": [\xFF\xFE\xC3(\xED\xA0\x80 ]}");
    auto run = runMine({"--data", dir.file("damaged"), "--store", dir.file("s.sqlite")}, dir.file("s.txt"),
                       testflow::toPlayScreen(1) + "frames 30\ndump " + dir.file("d.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string bytes = readText(dir.file("d.json"));
    EXPECT_TRUE(isValidUtf8(bytes));
    std::string log;
    const auto dump = readDump(dir.file("d.json"));
    for (auto& line : dump.at("log").get<picojson::array>()) log += line.get<std::string>() + "\n";
    EXPECT_NE(log.find("stage_easy.json is not valid JSON (syntax error at line 1 near: \\xFF\\xFE\\xC3(\\xED\\xA0\\x80"),
              std::string::npos) << log;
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

// A frame that redraws only what changed since its buffer's picture shows what a whole redraw of
// the same moment shows, through a played flow: the splash's fade, the record and how-to screens
// and their pages, a stage cleared with flags and chords through its fireworks, popups and result,
// the interstitial closed, the pause popup, a large board wheeled, dragged, gliding and in its
// overview, and a trip to the background. The drawing runs draw into swap chains of one buffer
// (the frame keeps its picture), two and three (each frame is drawn on the picture of two or three
// frames ago); the run without drawing draws each screenshot's scene whole.
TEST(HeadlessPicture, KeptPictureFramesMatchWholeRedrawsThroughAPlayedFlow) {
    if (!std::filesystem::exists(kAssets + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    TempDir dir;
    // An EASY panel (row from the top, column from the left) of the first stage.
    auto panel = [](int row, int col) { return std::to_string(92 + 90 * col) + " " + std::to_string(1034 - 90 * row); };
    std::vector<std::string> lines = {"wait 0.55", "wait 0.15", "wait 0.15", "wait 0.15", "wait 0.5",
                                      "tap 404 394\nwait 0.6", "tap 772 724\nwait 0.6", "wheel 400 700 0 300\nwait 0.3",
                                      "back\nwait 0.8", "tap 274 188\nwait 0.6", "tap 772 724\nwait 0.6",
                                      "back\nwait 0.8", "tap 215 669\nwait 0.6", "tap 406 674\nwait 0.5"};
    // Flagged, unflagged, flagged again, then chords and taps to the last safe panel.
    for (auto [alt, row, col] : std::vector<std::tuple<bool, int, int>>{
             {true, 2, 3}, {true, 2, 3}, {true, 2, 3}, {true, 1, 3}, {true, 3, 3}, {false, 0, 3}, {true, 0, 3}, {true, 0, 2},
             {true, 1, 2}, {true, 3, 0}, {true, 3, 1}, {true, 3, 2}, {true, 4, 1}, {false, 6, 0}, {false, 7, 0}})
        lines.push_back(std::string(alt ? "alt-tap " : "tap ") + panel(row, col) + "\nwait 0.4");
    lines.push_back("wait 1.2");
    lines.push_back("tap " + panel(7, 1) + "\nwait 0.5");
    lines.push_back("wait 0.5");
    for (int i = 0; i < 12; ++i) lines.push_back("tap 750 600\nwait 0.7");  // the popups, then the result
    lines.push_back("tap 404 278\nwait 0.6");                               // the next stage
    lines.push_back("back\nwait 0.6");
    lines.push_back("tap 404 634\nwait 1");   // quit to the title: the interstitial
    lines.push_back("tap 405 1000\nwait 0.5");  // closed
    lines.push_back("tap 595 669\nwait 0.6");   // NORMAL
    lines.push_back("wheel 400 700 0 2000\nwait 0.3");
    lines.push_back("wheel 400 700 -2000 0\nwait 0.3");
    lines.push_back("down 200 700\nmove 300 560\nframes 2\nmove 400 420\nframes 2\nmove 500 280\nframes 2\nup 500 280\nwait 0.3");
    lines.push_back("down 600 300\nmove 600 450\nframes 1\nmove 600 600\nframes 1\nmove 600 750\nframes 1\nup 600 750\nframes 6");
    lines.push_back("frames 6");
    lines.push_back("wait 2");
    lines.push_back("tap 120 186\nwait 0.6");  // the overview
    lines.push_back("tap 405 700\nwait 0.6");  // the first tap, in the overview
    lines.push_back("tap 120 186\nwait 1.1");  // back to the board, the clock running
    lines.push_back("background\nwait 0.5\nforeground\nwait 0.5");
    // A device with a network (so the banner and the interstitial show) whose ad server closes
    // every request unanswered: both runs meet the same ads.
    ember::test::LoopbackHttpServer refusing([](const std::string&) { return ember::test::LoopbackHttpServer::Reply::drop(); },
                                             std::chrono::seconds(120));
    auto play = [&](const std::string& name, int buffers) {
        const bool draw = buffers > 0;
        std::string script;
        for (size_t i = 0; i < lines.size(); ++i)
            script += lines[i] + "\nscreenshot " + dir.file(name + std::to_string(i) + ".png") + "\n";
        script += "dump " + dir.file(name + ".json") + "\n";
        std::vector<std::string> args = {"--data", kAssets, "--store", dir.file(name + ".sqlite"), "--lang", "en",
                                         "--seed", "5", "--ad-server", refusing.url(), "--frame", "405x719"};
        if (!draw) args.push_back("--no-draw");
        if (draw) args.insert(args.end(), {"--buffers", std::to_string(buffers), "--frame-stats", dir.file(name + ".stats")});
        auto run = runMine(args, dir.file(name + ".txt"), script);
        EXPECT_EQ(run.status, 0) << run.errors;
    };
    play("whole", 0);
    for (int buffers : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(buffers) + " buffers");
        const std::string name = "kept" + std::to_string(buffers) + "_";
        play(name, buffers);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string kept = readText(dir.file(name + std::to_string(i) + ".png"));
            ASSERT_FALSE(kept.empty()) << "no screenshot after: " << lines[i];
            EXPECT_TRUE(kept == readText(dir.file("whole" + std::to_string(i) + ".png")))
                << "the kept picture differs from a whole redraw after: " << lines[i];
        }
        // The chain was really drawn on at its age, in part.
        std::istringstream stats(readText(dir.file(name + ".stats")));
        long long frame = 0, redrawn = 0, damaged = 0, pixels = 0, partial = 0;
        int age = 0, oldest = 0;
        while (stats >> frame >> age >> redrawn >> damaged >> pixels) {
            oldest = std::max(oldest, age);
            partial += redrawn < pixels;
        }
        EXPECT_EQ(oldest, buffers);
        EXPECT_GT(partial, 0);
    }
    EXPECT_EQ(storedInt(dir.file("kept3_.sqlite"), "KEY_CLEAR_COUNT_EASY"), 1) << "the flow did not clear the stage";
    bool interstitial = false;
    const auto dump = readDump(dir.file("kept3_.json"));
    for (auto& call : dump.at("host_calls").get<picojson::array>())
        interstitial |= call.get<std::string>() == "imobileInterSMenuAdDisp";
    EXPECT_TRUE(interstitial) << "the flow met no interstitial";
    EXPECT_EQ(storedInt(dir.file("kept3_.sqlite"), "KEY_PLAY_COUNT_NORMAL"), 1) << "the flow did not reach the NORMAL board";
}

namespace {
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

// The terminal shows warnings only: an offline launch's eight failed ad-value requests (the server never answers) are one
// line there, while the log file beside the store has the game's whole log; --verbose shows that
// on the terminal too.
TEST_F(HeadlessRun, TheTerminalShowsWarningsAndTheLogFileEverything) {
    const struct {
        bool verbose;
        size_t failedRequestsShown;
    } cases[] = {{false, 0}, {true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verbose ? "--verbose" : "quiet");
        std::filesystem::remove(dir.file("mine.log"));
        auto args = base();
        args.push_back("--offline");
        if (c.verbose) args.push_back("--verbose");
        auto run = runMine(args, dir.file("s.txt"), "wait 2\nquit\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(countOf(run.errors, "ads: the ad values cannot be fetched ("), 1u) << run.errors;
        EXPECT_EQ(countOf(run.errors, "error buffer: "), c.failedRequestsShown) << run.errors;
        EXPECT_EQ(countOf(run.errors, "net connect res = "), c.failedRequestsShown ? 1u : 0u) << run.errors;
        const std::string file = readText(dir.file("mine.log"));
        EXPECT_EQ(countOf(file, "error buffer: "), 8u) << file;
        EXPECT_EQ(countOf(file, "ads: the ad values cannot be fetched"), 1u) << file;
    }
}

// The log file never grows without bound: a full one is kept as mine.log.1 and a new one begins.
TEST_F(HeadlessRun, AFullLogFileIsSetAsideAndANewOneBegins) {
    const std::string full(600 * 1024, 'x');
    writeText(dir.file("mine.log"), full);
    auto run = runMine(base(), dir.file("s.txt"), "wait 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readText(dir.file("mine.log.1")), full);
    const std::string fresh = readText(dir.file("mine.log"));
    EXPECT_LT(fresh.size(), 64u * 1024);
    EXPECT_NE(fresh.find("error buffer: "), std::string::npos) << fresh;
}
