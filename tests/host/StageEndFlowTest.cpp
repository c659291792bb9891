// The end of a stage played through the headless host with the built assets: the clear and the
// game over, the records they leave, the share post and its picture, the popups in their order
// and the result screen with its way on; CRAZY's single summary. (The whole way from the launch
// through a clear and a game over is one run in ScreensFlowTest.cpp.) Boards come from a stage table of the test's own (every
// stage the same board); the mines are read from a dump taken after the first tap of the same
// seeded game, and the taps that open every safe panel are worked out from them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "GameDump.h"
#include "MineProcess.h"
#include "StageFlow.h"

using namespace hosttest;
namespace fs = std::filesystem;

namespace {

std::string englishAchievement(int id) {
    picojson::value table;
    picojson::parse(table, readText(kAssets + "/performance_easy_en.json"));
    return table.get("1").get("performancename").get<picojson::array>()[static_cast<size_t>(id) + 1].get<std::string>();
}

class StageEnd : public StageFlowTest {};

}  // namespace

// Stage 10 cleared: the next game is stage 1 again; the records are written at the clear, before
// any popup; the fireworks, banner and share button are there.
TEST_F(StageEnd, ClearOfStageTenStoresStageOneAndShowsFireworksBannerAndShare) {
    preset("KEY_CLEAR_STAGE_EASY", "10");
    const Board b = probe();
    ASSERT_EQ(b.count(3), 6);
    auto dumps = play(clearLines(b) + "dump\n", store());
    ASSERT_EQ(dumps.size(), 1u);
    const Node& end = dumps[0];
    EXPECT_EQ(stored("KEY_CLEAR_STAGE_EASY"), 1);
    EXPECT_EQ(stored("KEY_CLEAR_COUNT_EASY"), 1);
    EXPECT_EQ(stored("KEY_VICTORY_COUNT_EASY"), 1);
    EXPECT_EQ(countImage(end, "sorvik_stageclear.png"), 1);
    EXPECT_EQ(countImage(end, "twitter120.png"), 1);
    EXPECT_EQ(countImage(end, "twitter_fukidashi.png"), 1);
    EXPECT_TRUE(popupLines(end).empty()) << "nothing opens before the player touches the screen";
    const Node* fireworks = findNode(end, [](const Node& n) { return str(n, "kind") == "Particles"; });
    ASSERT_NE(fireworks, nullptr);
    EXPECT_EQ(num(*fireworks, "z"), 40);
    EXPECT_EQ(num(*fireworks, "tag"), 41);
    auto sounds = soundsOf(end);
    EXPECT_EQ(sounds.back(), "stageclear.mp3");
}

// A game over sends the mode back to stage 1 and uncovers every mine, the hit one in red; after
// its popups the result screen shows the losing streak and the way back to the title.
TEST_F(StageEnd, GameOverStoresStageOneShowsEveryMineAndTheLosingStreak) {
    preset("KEY_CLEAR_STAGE_EASY", "7");
    preset("KEY_DEFEAT_COUNT_EASY", "2");  // this is the third game over in a row
    preset("KEY_DEFEAT_SAVE_EASY", "2");
    const Board b = probe();
    const auto mines = b.mines();
    ASSERT_EQ(mines.size(), 6u);
    auto dumps = play("frames 30\ntap 405 719\nframes 30\n" + tapLine(mines[2]) + "frames 30\ndump\n" + tapsWithDumps(6),
                      store());
    ASSERT_EQ(dumps.size(), 7u);
    EXPECT_EQ(stored("KEY_CLEAR_STAGE_EASY"), 1);
    EXPECT_EQ(stored("KEY_DEFEAT_COUNT_EASY"), 3);
    EXPECT_EQ(stored("GameOverCnt"), 1);
    const Node& end = dumps[0];
    EXPECT_EQ(countImage(end, "bomb_red.png"), 1);
    EXPECT_EQ(countImage(end, "bomb.png"), 5);
    EXPECT_EQ(countImage(end, "sorvik_gameover.png"), 1);
    EXPECT_EQ(countImage(end, "twitter120.png"), 0) << "no share button after a game over";
    EXPECT_EQ(boardOf(end).count(1) + boardOf(end).count(2), 64 - 6);

    // A game over that meets no achievement shows the points summary alone, then the result screen.
    EXPECT_EQ(popupLines(dumps[1]), (std::vector<std::string>{"Points earned", "0"}));
    const Node& result = dumps[2];
    EXPECT_TRUE(popupLines(result).empty());
    EXPECT_EQ(countImage(result, "bg01.png"), 1);
    EXPECT_EQ(countImage(result, "backtitle.png"), 1);
    EXPECT_EQ(countImage(result, "nextstage.png"), 0);
    std::vector<std::string> line;
    for (auto* n : allNodes(result.at("scene").get<Node>()))
        if (str(*n, "kind") == "Label" && num(*n, "z") == 4) line.push_back(str(*n, "text"));
    EXPECT_EQ(line, (std::vector<std::string>{"Losses", "3 in a row"}));
}

// In the overview the small images are used for the uncovered mines.
TEST_F(StageEnd, GameOverInTheOverviewUsesTheSmallMineImages) {
    board(16, 16, 40);
    auto first = play("frames 30\ntap 405 719\nframes 30\ndump\n", dir.file("probe/progress.sqlite"));
    ASSERT_EQ(first.size(), 1u);
    const Point zoom = itemCentre(first[0], "screen_small.png", 0.0);
    auto overview = play("frames 30\ntap 405 719\nframes 30\n" + tapLine(zoom) + "frames 30\ndump\n",
                         dir.file("probe2/progress.sqlite"));
    ASSERT_EQ(overview.size(), 1u);
    const auto mines = boardOf(overview[0]).mines();
    ASSERT_EQ(mines.size(), 40u);
    auto dumps = play("frames 30\ntap 405 719\nframes 30\n" + tapLine(zoom) + "frames 30\n" + tapLine(mines[10]) +
                          "frames 30\ndump\n",
                      store());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(countImage(dumps[0], "bomb_red_s.png"), 1);
    EXPECT_EQ(countImage(dumps[0], "bomb_s.png"), 39);
    EXPECT_EQ(countImage(dumps[0], "bomb.png") + countImage(dumps[0], "bomb_red.png"), 0);
}

// An EASY clear that unlocks two achievements (ids 3 and 12) and one title: the achievements by
// rising id, the points summary, the title, then the result screen; the share tap opens nothing.
TEST_F(StageEnd, EasyClearShowsUnlockedAchievementsPointsAndTitleInOrder) {
    std::string flags(33, '1');
    flags[3] = flags[12] = '0';
    preset("performance_all_data_easy_key", "\"" + flags + "\"");
    preset("KEY_CLEAR_COUNT_EASY", "99");  // this clear is the hundredth: id 12
    preset("KEY_PLAY_COUNT_EASY", "99");
    preset("KEY_TOTAL_POINT", "17400");    // title 21; 17500 earns title 22
    preset("KEY_TITLE_NO", "21");
    const Board b = probe();
    const Point share = itemCentre(play(clearLines(b) + "dump\n", dir.file("probe3/progress.sqlite"))[0],
                                   "twitter120.png", 0.0);
    auto dumps = play(clearLines(b) + tapLine(share) + "frames 30\ndump\n" + tapsWithDumps(5), store());
    ASSERT_EQ(dumps.size(), 6u);

    EXPECT_TRUE(popupLines(dumps[0]).empty()) << "the share tap starts no popup";
    EXPECT_EQ(messagesOf(dumps[0]).size(), 1u);
    const int earned = stored("KEY_TOTAL_POINT") - 17400;
    EXPECT_GT(earned, 100);
    EXPECT_EQ(stored("KEY_TITLE_NO"), 22);
    auto achievement = popupLines(dumps[1]);
    ASSERT_EQ(achievement.size(), 4u);
    EXPECT_EQ(achievement[2], englishAchievement(3));
    EXPECT_EQ(popupLines(dumps[2]).at(2), englishAchievement(12));
    EXPECT_EQ(popupLines(dumps[3]), (std::vector<std::string>{"Points earned", std::to_string(earned)}));
    auto title = popupLines(dumps[4]);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[1].rfind("Logic Sage", 0), 0u) << title[1];
    EXPECT_TRUE(popupLines(dumps[5]).empty());
    EXPECT_EQ(countImage(dumps[5], "nextstage.png"), 1);
    EXPECT_EQ(countImage(dumps[5], "twitter120.png"), 0) << "the result screen removes the share menu";
    EXPECT_EQ(countImage(dumps[5], "bg01.png"), 1);
    auto sounds = soundsOf(dumps[5]);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "achievment.mp3"), 4);
}

namespace {

// Runs of bright pixels (an opened panel's face) across one row of a picture, at least 10 pixels
// long: how many panel columns the row crosses.
int panelColumnsInRow(const std::string& picture, int designY) {
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int row = rgba->h - 1 - designY;  // the picture's first row is the top of the screen
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
    int runs = 0, length = 0;
    for (int x = 0; x <= rgba->w; ++x) {
        bool bright = false;
        if (x < rgba->w) {
            const uint8_t* p = pixels + 4 * x;
            bright = p[0] > 215 && p[1] > 210 && p[2] > 190;
        }
        if (bright) {
            ++length;
        } else {
            runs += length >= 10;
            length = 0;
        }
    }
    SDL_FreeSurface(rgba);
    return runs;
}

const Node* boardContainer(const Node& dump) {
    const Node* view = findNode(dump, [](const Node& n) { return str(n, "kind") == "ScrollView"; });
    if (!view) return nullptr;
    return &view->at("children").get<picojson::array>().at(0).get<Node>();
}

std::string logText(const Node& dump) {
    std::string log;
    for (const auto& line : dump.at("log").get<picojson::array>()) log += line.get<std::string>() + "\n";
    return log;
}

}  // namespace

// The share button sends one command: the post and the full path of the picture just written,
// a JPEG of the whole window, in the store's directory.
TEST_F(StageEnd, ShareWritesAJpegOfTheWindowAndSendsThePostWithItsPath) {
    const Board b = probe();
    auto dumps = play(clearLines(b) + "tap 105 180\nframes 5\ndump\n", store());
    ASSERT_EQ(dumps.size(), 1u);
    const std::string picture = dir.file("store/screenshot.jpg");
    const auto messages = messagesOf(dumps[0]);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_EQ(m.rfind("command|tweetimg@Clear in ", 0), 0u) << m;
    EXPECT_NE(m.find("! \" #Minesweeper \" the EASY mode! Try to challenge?\nhttps://"), std::string::npos) << m;
    EXPECT_EQ(m.substr(m.size() - picture.size() - 1), "@" + picture);
    // The post of two lines is printed as one host line, its line feed written as \n.
    std::vector<std::string> printed;
    for (size_t at = 0, end; (end = lastOutput.find('\n', at)) != std::string::npos; at = end + 1)
        printed.push_back(lastOutput.substr(at, end - at));
    ASSERT_EQ(printed.size(), 1u) << lastOutput;
    EXPECT_EQ(printed[0].rfind("host: share post: Clear in ", 0), 0u) << printed[0];
    EXPECT_NE(printed[0].find("Try to challenge?\\nhttps://"), std::string::npos) << printed[0];
    EXPECT_EQ(printed[0].find('\r'), std::string::npos);

    const std::string bytes = readText(picture);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << "not a JPEG";
    SDL_Surface* image = IMG_Load(picture.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 810);
    EXPECT_EQ(image->h, 1438);
    SDL_FreeSurface(image);
}

// The link names the build's store page; the Japanese post reads in Japanese.
TEST_F(StageEnd, SharedPostFollowsTheLanguageAndTheBuild) {
    lang = "ja";
    extraArgs = {"--build", "amazon"};
    const Board b = probe();
    auto dumps = play(clearLines(b) + "tap 105 180\nframes 5\ndump\n", store());
    ASSERT_EQ(dumps.size(), 1u);
    const auto messages = messagesOf(dumps[0]);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_EQ(m.rfind("command|tweetimg@人気パズル「 #マインスイーパー 」EASYモードを", 0), 0u) << m;
    EXPECT_NE(m.find("でクリア！挑戦してみる？\nhttps://vellumo.jp/apps/mine/amazon/@/"), std::string::npos) << m;
}

// When the picture cannot be written nothing goes out: the old picture belongs to another clear.
TEST_F(StageEnd, ShareSendsNothingWhenThePictureCannotBeWritten) {
    const Board b = probe();
    fs::create_directories(dir.file("store/screenshot.jpg"));  // a directory where the file must go
    auto dumps = play(clearLines(b) + "tap 105 180\nframes 5\ndump\n", store());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(messagesOf(dumps[0]).empty());
    const std::string log = logText(dumps[0]);
    int lines = 0;
    for (const auto& line : dumps[0].at("log").get<picojson::array>())
        lines += line.get<std::string>().find("screenshot.jpg") != std::string::npos;
    EXPECT_EQ(lines, 1) << log;
    EXPECT_TRUE(popupLines(dumps[0]).empty());
}

// On a 16 x 16 board at normal size the picture shows the whole board; the board then returns
// to its size and to where the player had scrolled it.
TEST_F(StageEnd, ShareOfALargeBoardPicturesTheOverviewAndPutsTheBoardBack) {
    board(16, 16, 0);  // the first tap opens everything
    auto dumps = play("frames 30\ndown 600 900\nmove 560 860\nmove 520 820\nmove 480 780\nup 480 780\nframes 60\n"
                      "tap 405 719\nframes 30\ndump\nscreenshot " + dir.file("normal.png") + "\n"
                      "tap 105 180\nframes 30\ndump\n",
                      store());
    ASSERT_EQ(dumps.size(), 2u);
    const Node* before = boardContainer(dumps[0]);
    const Node* after = boardContainer(dumps[1]);
    ASSERT_TRUE(before && after);
    EXPECT_NE(num(*before, "x"), 0) << "the drag should have scrolled the board";
    for (const char* member : {"x", "y", "sx", "sy"}) EXPECT_EQ(num(*after, member), num(*before, member)) << member;
    EXPECT_EQ(num(*after, "sx"), 1);
    EXPECT_EQ(countImage(dumps[1], "front_panel.png"), 256) << "the board is back to its normal images";

    // A row through the board: the nine or so panels of the view at normal size, all 16 in the picture.
    const int normal = panelColumnsInRow(dir.file("normal.png"), 500);
    EXPECT_GE(normal, 8);
    EXPECT_LE(normal, 10);
    EXPECT_EQ(panelColumnsInRow(dir.file("store/screenshot.jpg"), 500), 16);
    EXPECT_EQ(messagesOf(dumps[1]).size(), 1u);
}

// After a clear the share button covers most of the zoom toggle, which stands aside: a tap on the
// strip of it the share button leaves free neither zooms the finished board nor shares; it is a
// touch on the screen like any other and starts the popups.
TEST_F(StageEnd, AfterAClearTheZoomToggleStandsAsideForTheShareButton) {
    board(16, 16, 0);  // the first tap opens everything
    auto cleared = play("frames 30\ntap 405 719\nframes 30\ndump\n", dir.file("probe/progress.sqlite"));
    ASSERT_EQ(cleared.size(), 1u);
    const Node* toggle = findNode(cleared[0], [](const Node& n) { return str(n, "kind") == "Toggle" && num(n, "tag") == 103; });
    const Node* share = findNode(cleared[0], [](const Node& n) { return str(n, "image") == "twitter120.png"; });
    ASSERT_TRUE(toggle && share);
    EXPECT_FALSE(toggle->at("visible").get<bool>());
    const double shareRight = num(*share, "wx") + num(*share, "w");
    const double toggleRight = num(*toggle, "wx") + num(*toggle, "w");
    ASSERT_LT(shareRight + 10, toggleRight) << "the toggle is no wider than the share button any more";
    const Point strip{(shareRight + toggleRight) / 2, num(*toggle, "wy")};

    auto dumps = play("frames 30\ntap 405 719\nframes 30\n" + tapLine(strip) + "frames 30\ndump\n", store());
    ASSERT_EQ(dumps.size(), 1u);
    const Node* container = boardContainer(dumps[0]);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(num(*container, "sx"), 1) << "the finished board stays at normal size";
    EXPECT_EQ(countImage(dumps[0], "front_panel.png"), 256);
    EXPECT_TRUE(messagesOf(dumps[0]).empty()) << "nothing was shared";
    EXPECT_FALSE(popupLines(dumps[0]).empty()) << "the tap starts the popups";
}

// A result popup lies over the share button: the tap that closes the popup, made where the share
// button is, shares nothing.
TEST_F(StageEnd, TheTapThatClosesAResultPopupDoesNotReachTheShareButton) {
    board(16, 16, 0);  // the first tap opens everything
    auto cleared = play("frames 30\ntap 405 719\nframes 30\ndump\n", dir.file("probe/progress.sqlite"));
    ASSERT_EQ(cleared.size(), 1u);
    const Point share = itemCentre(cleared[0], "twitter120.png", 0.0);
    auto dumps = play("frames 30\ntap 405 719\nframes 30\ntap 405 1000\nframes 30\ndump\n" + tapLine(share) + "frames 30\ndump\n",
                      store());
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_FALSE(popupLines(dumps[0]).empty()) << "a result popup is open";
    EXPECT_NE(popupLines(dumps[1]), popupLines(dumps[0])) << "the tap closed it";
    EXPECT_TRUE(messagesOf(dumps[1]).empty()) << "and shared nothing";
}

namespace {

bool onResultScreen(const Node& dump) { return countImage(dump, "bg01.png") == 1 && popupLines(dump).empty(); }

}  // namespace

// CRAZY pays nothing: its clear and its game over each show one popup, the points summary with
// 0, and then the result screen with its way on; no points or title are written.
TEST_F(StageEnd, CrazyClearAndGameOverShowTheSingleZeroPointSummary) {
    mode = 4;
    preset("KEY_OPEN_LV0", "1");
    const Board b = probe();
    ASSERT_EQ(b.count(3), 32) << "CRAZY lays mines on half of the 8 x 8 board";
    struct Case {
        const char* what;
        std::string toEnd;
        const char* banner;
        const char* wayOn;
    };
    const Case cases[] = {
        {"clear", clearLines(b), "sorvik_stageclear.png", "nextstage.png"},
        {"game over", "frames 30\ntap 405 719\nframes 30\n" + tapLine(b.mines().front()) + "frames 30\n",
         "sorvik_gameover.png", "backtitle.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fs::path(store()).parent_path());
        auto dumps = play(c.toEnd + "dump\n" + tapsWithDumps(3), store());
        ASSERT_EQ(dumps.size(), 4u);
        EXPECT_EQ(countImage(dumps[0], c.banner), 1);
        EXPECT_TRUE(popupLines(dumps[0]).empty());
        EXPECT_EQ(popupLines(dumps[1]), (std::vector<std::string>{"Points earned", "0"}));
        EXPECT_TRUE(onResultScreen(dumps[2])) << "one popup only";
        EXPECT_EQ(countImage(dumps[2], c.wayOn), 1);
        EXPECT_TRUE(onResultScreen(dumps[3])) << "a tap beside the button does nothing";
        EXPECT_EQ(stored("KEY_TOTAL_POINT"), -1);
        EXPECT_EQ(stored("KEY_TITLE_NO"), -1);
    }
}

namespace {
// Every key the game reads, for the hostile-store runs below.
const char* const kReadKeys[] = {
    "KEY_TITLE_NO", "KEY_TOTAL_POINT", "KEY_CLEAR_STAGE_EASY", "KEY_PLAY_COUNT_EASY", "KEY_CLEAR_COUNT_EASY",
    "KEY_BEST_TIME_EASY", "KEY_VICTORY_COUNT_EASY", "KEY_DEFEAT_COUNT_EASY", "KEY_VICTIRY_SAVE_EASY",
    "KEY_DEFEAT_SAVE_EASY", "GameOverCnt", "KEY_OPEN_LV0", "key_sound_onoff", "KEY_BGM_VOLUME", "KEY_SE_VOLUME",
    "performance_all_data_easy_key", "KEY_AD_RATIO", "KEY_AD_RATIO2", "KEY_AD_RATIO3", "KEY_AD_RATIO4",
    "KEY_AD_RATIO5", "KEY_AD_INTS_CNT", "KEY_AD_INTS_RATIO7", "KEY_AD_INTS_RATIO8", "KEY_AD_INTS_COUNT_UP",
    "key_movieplay_yes_flg", "key_movie_end_time", "KEY_GREE_REWARD_CNT",
};

struct Hostile {
    const char* name;
    std::string value;  // as writeStore takes it
};
const Hostile kHostile[] = {
    {"INT_MIN", "-2147483648"},
    {"INT_MAX", "2147483647"},
    {"negative", "-5"},
    {"huge number text", "\"" + std::string(200000, '9') + "\""},
    {"huge text", "\"" + std::string(200000, 'x') + "\""},
};

class HostileStore : public StageEnd {
protected:
    void presetAll(const std::string& value) {
        for (const char* key : kReadKeys) preset(key, value);
    }
    // What the records must show after any game, whatever the store held before.
    void expectSaneRecords() {
        EXPECT_GE(stored("KEY_PLAY_COUNT_EASY"), 1);
        EXPECT_GE(stored("KEY_TOTAL_POINT"), 0);
    }
};
}  // namespace

// A damaged store (every key the game reads holding the same hostile value) is played through a
// clear and through a game over: the tap that ends the game answers at once and the end is
// recorded.
TEST_F(HostileStore, AGameEndIsRecordedWhateverTheStoreHeld) {
    struct Ending {
        const char* what;
        bool clear;
        const char* banner;
        int stageAfter;                     // KEY_CLEAR_STAGE_EASY afterwards
        std::vector<const char*> countedUp; // keys that must hold at least 1 afterwards
    };
    const Ending endings[] = {
        // A stage outside 1..10 is played as stage 1, so its clear leads to stage 2.
        {"clear", true, "sorvik_stageclear.png", 2, {"KEY_CLEAR_COUNT_EASY", "KEY_VICTORY_COUNT_EASY"}},
        // (The review prompt's "GameOverCnt" is read as stored: a negative one counts upward.)
        {"game over", false, "sorvik_gameover.png", 1, {"KEY_DEFEAT_COUNT_EASY"}},
    };
    for (const Ending& e : endings) {
        for (const Hostile& h : kHostile) {
            SCOPED_TRACE(std::string(e.what) + ", " + h.name);
            presetAll(h.value);
            fs::remove_all(dir.file("probe"));
            fs::remove_all(dir.file("store"));
            const Board b = probe();
            ASSERT_EQ(b.count(3), 6);
            const auto dumps =
                e.clear ? play(clearLines(b) + "dump\n", store())
                        : play("frames 30\ntap 405 719\nframes 30\n" + tapLine(b.mines()[0]) + "frames 30\ndump\n" +
                                   tapsWithDumps(3),
                               store());
            ASSERT_EQ(dumps.size(), e.clear ? 1u : 4u);
            EXPECT_EQ(countImage(dumps[0], e.banner), 1);
            EXPECT_EQ(stored("KEY_CLEAR_STAGE_EASY"), e.stageAfter);
            for (const char* key : e.countedUp) EXPECT_GE(stored(key), 1) << key;
            expectSaneRecords();
        }
    }
}

namespace {

std::string runningScreen(const Node& dump) {
    const auto& children = sceneOf(dump).at("children").get<picojson::array>();
    return children.empty() ? "" : str(children.front().get<Node>(), "class");
}

}  // namespace

// Back once a stage is over never falls dead: on the ended board it opens the first popup as a
// tap does, it closes each popup, and on the result screen it goes back to the title menu with
// the same advertisements and prompt as the game-over result screen's button (after a clear too,
// whose screen offers the next stage). Played against the same flow by taps and that button.
TEST_F(StageEnd, BackMovesOnFromTheEndedBoardAndLeavesTheResultScreenForTheTitle) {
    const Board b = probe();
    const std::string gameOver = "frames 30\ntap 405 719\nframes 30\n" + tapLine(b.mines().front()) + "frames 30\n";
    std::string backs, taps;
    constexpr int kSteps = 30;  // more than any of these ends has before its result screen
    for (int i = 0; i < kSteps; ++i) {
        backs += "back\nframes 10\ndump\n";
        taps += "tap 405 719\nframes 10\ndump\n";
    }
    struct Case {
        const char* what;
        std::string toEnd;
        const char* gameOverCount;  // before the game
        bool interstitial;          // on the way to the title (all due but at the review prompt's count)
        bool prompt;
    };
    const Case cases[] = {
        {"game over", gameOver, "3", true, false},
        {"twentieth game over", gameOver, "19", false, true},
        {"clear", clearLines(b), "3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preset("GameOverCnt", c.gameOverCount);
        preset("KEY_AD_INTS_COUNT_UP", "99");  // an interstitial is due at the next return
        fs::remove(store());
        auto dumps = play(c.toEnd + backs, store());
        ASSERT_EQ(dumps.size(), static_cast<size_t>(kSteps));
        EXPECT_FALSE(popupLines(dumps[0]).empty()) << "the first back opens the first popup, as a tap there does";
        size_t result = 0;
        while (result < dumps.size() && !onResultScreen(dumps[result])) ++result;
        ASSERT_LT(result + 1, dumps.size()) << "the backs reach the result screen and one more follows it";
        for (size_t i = 0; i < result; ++i) EXPECT_FALSE(popupLines(dumps[i]).empty()) << "step " << i;
        const Node& title = dumps[result + 1];
        EXPECT_EQ(runningScreen(title), "Top");
        const auto calls = title.at("host_calls").get<picojson::array>();
        const bool interstitial = std::any_of(calls.begin(), calls.end(), [](const picojson::value& v) {
            return v.get<std::string>() == "imobileInterSMenuAdDisp";
        });
        EXPECT_EQ(interstitial, c.interstitial);
        EXPECT_EQ(findNode(title, [](const Node& n) { return str(n, "class") == "ReviewLayer"; }) != nullptr, c.prompt);
        if (std::string(c.what) == "clear") continue;

        // The same game through taps and the button: the same title menu, host calls and store.
        const auto backCalls = title.at("host_calls").serialize();
        const int backCounter = stored("KEY_AD_INTS_COUNT_UP");
        fs::remove(store());
        auto tapped = play(c.toEnd + taps.substr(0, taps.size() / kSteps * (result + 1)) + "frames 30\n" + tapLine({405, 275}) +
                               "frames 30\ndump\n",
                           store());
        ASSERT_EQ(tapped.size(), result + 2);
        EXPECT_TRUE(onResultScreen(tapped[result]));
        EXPECT_EQ(runningScreen(tapped.back()), "Top");
        EXPECT_EQ(tapped.back().at("host_calls").serialize(), backCalls);
        EXPECT_EQ(stored("KEY_AD_INTS_COUNT_UP"), backCounter);
    }
}
