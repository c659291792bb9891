// The screens around the board, played through the headless host as a player plays them: the
// launch through the splash, the title menu, the record screen's pages, the how-to ring and the
// review prompt, with the store before and after each run.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "GameDump.h"
#include "MineProcess.h"
#include "ScreenTaps.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;
using ember::test::LoopbackHttpServer;

namespace {

// The desktop host's ad wall covers the game until its close box is tapped.
const std::string kCloseAdWall = "tap 710 1338\nframes 1\n";
// The record and how-to screens: arrows at the edges (their return button is in ScreenTaps.h).
const std::string kTapRight = "tap 790 719\nframes 1\n";
const std::string kTapLeft = "tap 20 719\nframes 1\n";
// The review prompt's answers.
const std::string kTapWrite = "tap 405 549\nframes 1\n";
const std::string kTapNever = "tap 405 383\nframes 1\n";
const std::string kTapLater = "tap 405 207\nframes 1\n";

// What one dump shows, read the way the tests ask.
struct Screen {
    picojson::object dump;

    const Node& scene() const { return dump.at("scene").get<Node>(); }
    // The game class of the running scene's screen; "" while a transition runs.
    std::string running() const {
        const auto& children = scene().at("children").get<picojson::array>();
        return children.empty() ? "" : str(children.front().get<Node>(), "class");
    }
    std::vector<const Node*> all() const { return allNodes(scene()); }
    std::vector<const Node*> where(const std::function<bool(const Node&)>& pick) const {
        std::vector<const Node*> out;
        for (auto* n : all())
            if (pick(*n)) out.push_back(n);
        return out;
    }
    const Node* withImage(const std::string& image) const {
        auto found = where([&](const Node& n) { return str(n, "image") == image; });
        return found.empty() ? nullptr : found.front();
    }
    const Node* withClass(const std::string& cls) const {
        auto found = where([&](const Node& n) { return str(n, "class") == cls; });
        return found.empty() ? nullptr : found.front();
    }
    bool hasText(const std::string& text) const {
        return !where([&](const Node& n) { return str(n, "kind") == "Label" && str(n, "text") == text; }).empty();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto* n : where([](const Node& n) { return str(n, "kind") == "Label"; })) out.push_back(str(*n, "text"));
        return out;
    }
    std::vector<std::string> list(const char* member) const {
        std::vector<std::string> out;
        for (const auto& v : dump.at(member).get<picojson::array>())
            out.push_back(v.is<std::string>() ? v.get<std::string>() : v.serialize());
        return out;
    }
    std::vector<std::string> sounds() const { return list("sounds"); }
    bool called(const std::string& hostMethod) const {
        auto calls = list("host_calls");
        return std::find(calls.begin(), calls.end(), hostMethod) != calls.end();
    }
};

class ScreensFlow : public BuiltAssetsTest {
protected:

    // Runs the script (dump lines written as "dump NAME" get this run's files) and checks its
    // status; `extra` adds options.
    MineRun play(const std::string& script, std::vector<std::string> extra = {}, int status = 0) {
        std::vector<std::string> args = {"--data", kAssets, "--store", store, "--lang", "en", "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto run = runMine(args, dir.file("script" + std::to_string(++runs_) + ".txt"), script);
        EXPECT_EQ(run.status, status) << run.errors;
        return run;
    }
    std::string dumpLine(const std::string& name) { return "dump " + dir.file(name + ".json") + "\n"; }
    Screen screen(const std::string& name) { return {readDump(dir.file(name + ".json"))}; }
    // A run that reaches the title menu, does `then` and dumps what it ends on as `name`.
    Screen fromTitle(const std::string& then, const std::string& name = "end", std::vector<std::string> extra = {}) {
        play(testflow::toTitleMenu() + then + dumpLine(name), std::move(extra));
        return screen(name);
    }

    TempDir dir;
    std::string store = dir.file("store.sqlite");

private:
    int runs_ = 0;
};

// A screenshot's pixels, RGBA, first row at the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    // The brightest channel of a pixel: a black frame has 0 everywhere.
    int brightness(int x, int y) const { return std::max({at(x, y)[0], at(x, y)[1], at(x, y)[2]}); }
    bool operator==(const Picture&) const = default;
};

Picture loadPicture(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
    if (!loaded) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.w = rgba->w;
    p.h = rgba->h;
    for (int y = 0; y < p.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        p.rgba.insert(p.rgba.end(), row, row + 4 * p.w);
    }
    SDL_FreeSurface(rgba);
    return p;
}

const Node* itemWithImage(const Screen& s, const std::string& image) {
    auto found = s.where([&](const Node& n) {
        return (str(n, "kind") == "MenuItem" || str(n, "kind") == "Toggle") && str(n, "image") == image;
    });
    return found.empty() ? nullptr : found.front();
}

}  // namespace

// ---- launch --------------------------------------------------------------------------------------

TEST_F(ScreensFlow, TheLogoThenTheTitleMenuOnTimeWhateverTheNetwork) {
    LoopbackHttpServer silent([](const std::string&) { return LoopbackHttpServer::Reply::silent(); },
                              std::chrono::seconds(30));
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"offline", {"--offline"}},
        {"a server that never answers", {"--ad-server", silent.url()}},
        {"no server at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(store);
        play("wait 0.2\n" + dumpLine("logo") + "wait 0.9\n" + dumpLine("title"), c.options);
        const Screen logo = screen("logo");
        EXPECT_EQ(logo.running(), "SplashScene");
        const Node* picture = logo.withImage("vellumoLogo.png");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(num(*picture, "wx"), 405);
        EXPECT_EQ(num(*picture, "wy"), 719);

        const Screen title = screen("title");
        EXPECT_EQ(title.running(), "Top") << "the title menu runs 1.1 s after the launch";
        EXPECT_TRUE(title.called("imobileAdRectHidden")) << "the rectangle is asked to hide";
    }
}

// The logo's white screen fades to grey and from it to the title menu, frame by frame, with no
// black frame in between (the title menu's black clear colour is set as it is built, while the
// splash is still shown).
TEST_F(ScreensFlow, TheSplashFadesWhiteToGreyToTheTitleWithNoBlackFrame) {
    std::string shots;
    constexpr int kFirst = 20, kLast = 75;  // frames: the fade runs from 30 to 60
    shots += "frames " + std::to_string(kFirst) + "\n";
    for (int f = kFirst; f <= kLast; ++f) shots += "screenshot " + dir.file("fade" + std::to_string(f) + ".png") + "\nframes 1\n";
    play(shots, {"--offline", "--frame", "81x144"});
    // A point of the screen away from the logo and the title's picture.
    const int x = 4, y = 4;
    std::vector<int> seen;
    for (int f = kFirst; f <= kLast; ++f) seen.push_back(loadPicture(dir.file("fade" + std::to_string(f) + ".png")).brightness(x, y));
    ASSERT_EQ(seen.size(), static_cast<size_t>(kLast - kFirst + 1));
    EXPECT_EQ(seen.front(), 255) << "the logo's white";
    const int title = seen.back();
    EXPECT_GT(title, 100) << "the title menu's background";
    bool grey = false;
    std::string trail;
    for (int b : seen) {
        trail += std::to_string(b) + " ";
        grey = grey || std::abs(b - 204) <= 4;
    }
    EXPECT_TRUE(grey) << "the fade passes its grey: " << trail;
    for (int b : seen) EXPECT_GE(b, std::min(204, title) - 4) << "a frame darker than the grey and the title: " << trail;
}

TEST_F(ScreensFlow, TheEightAdValueRequestsGoOutInOrderFromTheSplash) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(200, "4")); },
                              std::chrono::seconds(30));
    play("wait 0.4\n" + dumpLine("before") + "wait 2\n" + dumpLine("after"), {"--ad-server", server.url()});
    const Screen before = screen("before");
    EXPECT_EQ(before.running(), "SplashScene");
    std::vector<std::string> queries;
    for (const auto& line : server.requests()) {
        auto at = line.find("getAdratio.php?id=");
        queries.push_back(at == std::string::npos ? line : line.substr(at + 14, 6));
    }
    EXPECT_EQ(queries, (std::vector<std::string>{"?id=11", "?id=12", "?id=13", "?id=14", "?id=15", "?id=16", "?id=17",
                                                  "?id=18"}));
    // Every answer was handled, long after the splash left.
    EXPECT_EQ(storedInt(store, "KEY_AD_RATIO"), 4);
    EXPECT_EQ(storedInt(store, "KEY_AD_INTS_RATIO8"), 4);
    EXPECT_EQ(screen("after").running(), "Top");
}

// ---- title menu ----------------------------------------------------------------------------------

TEST_F(ScreensFlow, AFreshInstallShowsThreeModesWithHardCentredAndSoundOn) {
    const Screen title = fromTitle("");
    EXPECT_EQ(itemWithImage(title, "mine_button_crazy.png"), nullptr);
    const Node* hard = itemWithImage(title, "mine_button_hard.png");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(num(*hard, "wx"), 405);
    const Node* sound = itemWithImage(title, "sound_on.png");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(num(*sound, "selected"), 1);
    EXPECT_EQ(title.withClass("ReviewLayer"), nullptr);
    const Node* picture = title.withImage("mine_title.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(num(*picture, "wy"), 719 + 330) << "the picture stands in its place";
    EXPECT_TRUE(picture->at("actions").get<picojson::array>().empty());
    // The first title of the ladder, name and second line side by side.
    EXPECT_TRUE(title.hasText("Rookie"));
    EXPECT_TRUE(title.hasText("Sweeper"));
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 1) << "the first query stores the switch";
}

TEST_F(ScreensFlow, UnlockedCrazyStandsRightOfHard) {
    writeStore(store, {{"KEY_OPEN_LV0", "1"}});
    const Screen title = fromTitle("");
    const Node* hard = itemWithImage(title, "mine_button_hard.png");
    const Node* crazy = itemWithImage(title, "mine_button_crazy.png");
    const Node* easy = itemWithImage(title, "mine_button_easy.png");
    const Node* normal = itemWithImage(title, "mine_button_normal.png");
    ASSERT_TRUE(hard && crazy && easy && normal);
    EXPECT_EQ(num(*hard, "wx"), num(*easy, "wx"));
    EXPECT_EQ(num(*crazy, "wx"), num(*normal, "wx"));
    EXPECT_LT(num(*hard, "wy"), num(*easy, "wy"));
    EXPECT_EQ(num(*hard, "wy"), num(*crazy, "wy"));
}

TEST_F(ScreensFlow, EachModeButtonOpensItsPlayScreen) {
    writeStore(store, {{"KEY_OPEN_LV0", "1"}});
    const std::pair<int, const char*> modes[] = {{1, "EASY STAGE 01"}, {2, "NORMAL STAGE 01"}, {3, "HARD STAGE 01"},
                                                 {4, "CRAZY STAGE 01"}};
    for (const auto& [mode, heading] : modes) {
        SCOPED_TRACE(heading);
        play(testflow::toPlayScreen(mode) + "frames 30\n" + dumpLine("board"));
        const Screen board = screen("board");
        EXPECT_EQ(board.running(), "GScene");
        EXPECT_TRUE(board.hasText(heading));
        EXPECT_EQ(board.sounds(), std::vector<std::string>{"button.mp3"});
    }
}

TEST_F(ScreensFlow, TheSoundSwitchFlipsTheSettingAndSoundsOnlyWhenSwitchedOn) {
    const Screen off = fromTitle(kTapSound, "off");
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 0);
    EXPECT_TRUE(off.sounds().empty()) << "switching off is silent";
    ASSERT_NE(itemWithImage(off, "sound_off.png"), nullptr);

    // The setting survives a restart, and switching on plays the button sound.
    const Screen restarted = fromTitle("", "restarted");
    const Node* toggle = itemWithImage(restarted, "sound_off.png");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(num(*toggle, "selected"), 0);
    const Screen on = fromTitle(kTapSound, "on");
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 1);
    EXPECT_EQ(on.sounds(), std::vector<std::string>{"button.mp3"});
    EXPECT_NE(itemWithImage(on, "sound_on.png"), nullptr);
}

TEST_F(ScreensFlow, TheRecommendationButtonCallsTheAdWallAndStays) {
    const Screen title = fromTitle(kTapRecommend);
    EXPECT_TRUE(title.called("imobileWallAdDisp"));
    EXPECT_EQ(title.running(), "Top");
    EXPECT_EQ(title.sounds(), std::vector<std::string>{"button.mp3"});
}

// The placeholder ads leave the screen the moment they close: the picture after the close is the
// title menu's again, not the ad's last frame (the title menu alone changes nothing on screen).
TEST_F(ScreensFlow, AClosedAdLeavesThePictureAtOnce) {
    const std::vector<std::string> small{"--frame", "81x144"};
    auto shot = [&](const std::string& name) { return "screenshot " + dir.file(name + ".png") + "\n"; };
    // The third return from the record screen is due an interstitial on a fresh store.
    const std::string returns = kTapRecord + kTapReturn + kTapRecord + kTapReturn + "frames 2\n" + shot("title") +
                                kTapRecord + kTapReturn + "frames 2\n";
    struct Case {
        const char* what;
        std::string open, close;
    };
    const Case cases[] = {
        {"the ad wall closed by its button", "frames 2\n" + shot("title") + kTapRecommend + "frames 2\n", kCloseAdWall + "frames 2\n"},
        {"the interstitial tapped", returns, "tap 405 719\nframes 2\n"},
        {"the interstitial timed out", returns, "wait 4.2\n"},
        // The back key closes them as a phone's back key closes an ad.
        {"the ad wall closed by the back key", "frames 2\n" + shot("title") + kTapRecommend + "frames 2\n", "back\nframes 2\n"},
        {"the interstitial closed by the back key", returns, "back\nframes 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(store);
        play(testflow::toTitleMenu() + c.open + shot("ad") + c.close + shot("closed") + dumpLine("closed"), small);
        const Picture title = loadPicture(dir.file("title.png")), ad = loadPicture(dir.file("ad.png")),
                      closed = loadPicture(dir.file("closed.png"));
        EXPECT_FALSE(ad == title) << "the ad covered the title menu";
        EXPECT_TRUE(closed == title) << "the closed ad's picture stayed on screen";
        EXPECT_EQ(screen("closed").running(), "Top");
    }
}

// ---- record screen -------------------------------------------------------------------------------

namespace {

// The value column of the statistics page, top to bottom.
std::vector<std::string> statisticsValues(const Screen& s) {
    auto labels = s.where([](const Node& n) {
        return str(n, "kind") == "Label" && num(n, "tag") == 154 && num(n, "wx") > 405 && num(n, "wy") < 1438 - 360;
    });
    std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return num(*a, "wy") > num(*b, "wy"); });
    std::vector<std::string> out;
    for (auto* l : labels) out.push_back(str(*l, "text"));
    return out;
}

struct ArrowsShown {
    bool left, right;
};
ArrowsShown arrows(const Screen& s) {
    return {itemWithImage(s, "tovik_menu_left.png") != nullptr, itemWithImage(s, "tovik_menu_right.png") != nullptr};
}

std::string heading(const Screen& s) {
    auto found = s.where([](const Node& n) { return str(n, "font") == "mine_record_title2.fnt"; });
    return found.empty() ? "" : str(*found.front(), "text");
}

}  // namespace

TEST_F(ScreensFlow, FreshStatisticsWithTheRightArrowOnly) {
    const Screen page = fromTitle(kTapRecord);
    EXPECT_EQ(page.running(), "RecordLayer");
    EXPECT_EQ(heading(page), "EASY RECORD");
    EXPECT_EQ(statisticsValues(page),
              (std::vector<std::string>{"0", "0", "0", "0.00%", "0 wins", "0 losses", "99min 99sec"}));
    const ArrowsShown shown = arrows(page);
    EXPECT_FALSE(shown.left);
    EXPECT_TRUE(shown.right);
}

TEST_F(ScreensFlow, StatisticsOfPlayedGames) {
    writeStore(store, {{"KEY_PLAY_COUNT_EASY", "7"}, {"KEY_CLEAR_COUNT_EASY", "4"}, {"KEY_BEST_TIME_EASY", "125"},
                       {"KEY_VICTIRY_SAVE_EASY", "3"}});
    const Screen page = fromTitle(kTapRecord);
    const auto values = statisticsValues(page);
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(values[0], "7");
    EXPECT_EQ(values[2], "3");
    EXPECT_EQ(values[3], "57.14%");
    EXPECT_EQ(values[4], "3 wins");
    EXPECT_EQ(values[6], "2min 5sec");
}

// A count of one reads in the singular, any other in the plural; Japanese has one form. The
// next title's points follow the same rule.
TEST_F(ScreensFlow, CountsOfOneReadInTheSingular) {
    const struct {
        const char* lang;
        int streak, pointsShort;  // the stored streaks, and the points the next title wants
        const char* wins;
        const char* losses;
        const char* nextTitle;
    } cases[] = {
        {"en", 1, 1, "1 win", "1 loss", "Next title in 1 point"},
        {"en", 2, 30, "2 wins", "2 losses", "Next title in 30 points"},
        {"en", 0, 0, "0 wins", "0 losses", "Next title in 0 points"},
        {"ja", 1, 1, "1連勝", "1連敗", "次の称号まであと 1point"},
    };
    // Title 1 is held from 0 points and title 2 from the table's next value.
    const Screen fresh = fromTitle(kTapRecord, "fresh");
    std::string line;
    for (const auto& t : fresh.texts())
        if (t.rfind("Next title in ", 0) == 0) line = t;
    const int titleTwo = std::atoi(line.c_str() + std::strlen("Next title in "));
    ASSERT_GT(titleTwo, 1) << line;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.streak));
        std::filesystem::remove(store);
        writeStore(store, {{"KEY_VICTIRY_SAVE_EASY", std::to_string(c.streak)},
                           {"KEY_DEFEAT_SAVE_EASY", std::to_string(c.streak)},
                           {"KEY_TOTAL_POINT", std::to_string(titleTwo - c.pointsShort)}});
        const Screen page = fromTitle(kTapRecord, "end", {"--lang", c.lang});
        const auto values = statisticsValues(page);
        ASSERT_EQ(values.size(), 7u);
        EXPECT_EQ(values[4], c.wins);
        EXPECT_EQ(values[5], c.losses);
        EXPECT_TRUE(page.hasText(c.nextTitle)) << testing::PrintToString(page.texts());
    }
}

TEST_F(ScreensFlow, PagesRunToHardAchievementsAndToCrazyOnceUnlocked) {
    const std::string toHardAchievements = kTapRecord + kTapRight + kTapRight + kTapRight + kTapRight + kTapRight;
    {
        SCOPED_TRACE("CRAZY locked");
        const Screen last = fromTitle(toHardAchievements + dumpLine("hard") + kTapRight, "after");
        const Screen hard = screen("hard");
        EXPECT_EQ(heading(hard), "HARD ACHIEVEMENTS");
        EXPECT_TRUE(arrows(hard).left);
        EXPECT_FALSE(arrows(hard).right);
        EXPECT_EQ(heading(last), "HARD ACHIEVEMENTS") << "a tap where the right arrow would be does nothing";
    }
    {
        SCOPED_TRACE("CRAZY unlocked");
        writeStore(store, {{"KEY_OPEN_LV0", "1"}});
        const Screen back = fromTitle(toHardAchievements + dumpLine("hard") + kTapRight + dumpLine("crazy") + kTapRight +
                                          dumpLine("still") + kTapLeft,
                                      "back");
        const Screen hard = screen("hard"), crazy = screen("crazy");
        EXPECT_TRUE(arrows(hard).left);
        EXPECT_TRUE(arrows(hard).right);
        EXPECT_EQ(heading(crazy), "CRAZY RECORD");
        EXPECT_EQ(statisticsValues(crazy).size(), 7u);
        EXPECT_TRUE(arrows(crazy).left);
        EXPECT_FALSE(arrows(crazy).right);
        EXPECT_EQ(heading(screen("still")), "CRAZY RECORD");
        EXPECT_EQ(heading(back), "HARD ACHIEVEMENTS");
    }
}

// Every heading, in both languages, lies inside the screen; the longest ("NORMAL ACHIEVEMENTS")
// is wider than the screen in its font and shrinks to fit.
TEST_F(ScreensFlow, EveryPageHeadingStaysOnTheScreen) {
    writeStore(store, {{"KEY_OPEN_LV0", "1"}});
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        std::string pages = kTapRecord + dumpLine("page0");
        for (int i = 1; i < 7; ++i) pages += kTapRight + dumpLine("page" + std::to_string(i));
        play(testflow::toTitleMenu() + pages, {"--lang", lang});
        for (int i = 0; i < 7; ++i) {
            const Screen page = screen("page" + std::to_string(i));
            auto found = page.where([](const Node& n) { return str(n, "font") == "mine_record_title2.fnt"; });
            ASSERT_EQ(found.size(), 1u) << "page " << i;
            const Node& label = *found.front();
            const double half = num(label, "w") * num(label, "sx") / 2;
            EXPECT_GE(num(label, "wx") - half, 0) << str(label, "text");
            EXPECT_LE(num(label, "wx") + half, 810) << str(label, "text");
        }
    }
    EXPECT_EQ(heading(screen("page3")), "NORMALの実績");
}

// Only a flag of exactly '1' is yellow: another digit reads unlocked in the font's own colour.
TEST_F(ScreensFlow, AchievementRowsCountFromOneAndUnlockedOnesAreYellow) {
    writeStore(store, {{"performance_all_data_easy_key", "012x" + std::string(29, '0')}});
    const Screen page = fromTitle(kTapRecord + kTapRight);
    EXPECT_EQ(heading(page), "EASY ACHIEVEMENTS");
    ASSERT_NE(page.where([](const Node& n) { return str(n, "kind") == "ScrollView"; }).size(), 0u);
    auto rows = page.where([](const Node& n) { return str(n, "kind") == "Label" && num(n, "z") == 3; });
    ASSERT_GE(rows.size(), 4u);
    // Name and state, row by row, in the order added.
    EXPECT_EQ(str(*rows[0], "text").rfind(" 01 ", 0), 0u) << str(*rows[0], "text");
    EXPECT_EQ(str(*rows[1], "text"), "LOCKED");
    EXPECT_EQ(str(*rows[2], "text").rfind(" 02 ", 0), 0u) << str(*rows[2], "text");
    EXPECT_EQ(str(*rows[3], "text"), "UNLOCKED");
    EXPECT_EQ(rows[3]->at("color").serialize(), "[255,255,0]");
    EXPECT_NE(rows[1]->at("color").serialize(), "[255,255,0]");
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(str(*rows[5], "text"), "UNLOCKED");  // '2'
    EXPECT_EQ(rows[5]->at("color").serialize(), rows[1]->at("color").serialize());
    EXPECT_EQ(str(*rows[7], "text"), "LOCKED");  // not a digit
}

// Every achievement's name ends left of its status with a space to spare, locked or unlocked, on
// every achievement page in both languages; the picture shows it too.
TEST_F(ScreensFlow, AchievementNamesFitLeftOfTheirStatusOnEveryPage) {
    const std::string toAchievements = kTapRecord + kTapRight;
    const std::string pages = toAchievements + dumpLine("easy") + kTapRight + kTapRight + dumpLine("normal") + kTapRight +
                              kTapRight + dumpLine("hard");
    for (const char* lang : {"en", "ja"})
        for (const char flag : {'0', '1'}) {
            SCOPED_TRACE(std::string(lang) + (flag == '1' ? " unlocked" : " locked"));
            std::filesystem::remove(store);
            const std::string flags(33, flag);
            writeStore(store, {{"performance_all_data_easy_key", flags},
                               {"performance_all_data_normal_key", flags},
                               {"performance_all_data_hard_key", flags}});
            play(testflow::toTitleMenu() + pages, {"--lang", lang});
            for (const char* page : {"easy", "normal", "hard"}) {
                const Screen shown = screen(page);
                auto rows = shown.where([](const Node& n) { return str(n, "kind") == "Label" && num(n, "z") == 3; });
                ASSERT_EQ(rows.size(), 66u) << page;
                for (size_t i = 0; i + 1 < rows.size(); i += 2) {
                    const Node &name = *rows[i], &state = *rows[i + 1];
                    const double nameRight = num(name, "wx") + num(name, "w") * num(name, "sx") / 2;
                    const double stateLeft = num(state, "wx") - num(state, "w") * num(state, "sx") / 2;
                    EXPECT_LE(nameRight + 10, stateLeft) << page << ": " << str(name, "text") << " | " << str(state, "text");
                }
            }
        }
}

TEST_F(ScreensFlow, TheRecordScreenReturnsToTheTitleMenu) {
    const Screen title = fromTitle(kTapRecord + kTapRight + kTapReturn);
    EXPECT_EQ(title.running(), "Top");
    EXPECT_EQ(title.sounds(), (std::vector<std::string>{"button.mp3", "button.mp3", "button.mp3"}));
}

TEST_F(ScreensFlow, ReturnsFromTheRecordAndHowToScreensCountTowardTheInterstitial) {
    // The period is 3 on a fresh store: the third return is due.
    const Screen two = fromTitle(kTapRecord + kTapReturn + kTapHowTo + kTapReturn, "two");
    EXPECT_FALSE(two.called("imobileInterSMenuAdDisp"));
    const Screen three = fromTitle(kTapRecord + kTapReturn, "three");
    EXPECT_TRUE(three.called("imobileInterSMenuAdDisp"));
    EXPECT_EQ(storedInt(store, "KEY_AD_INTS_COUNT_UP"), 1);
}

// ---- how-to screen -------------------------------------------------------------------------------

namespace {

struct HowToPage {
    std::string illustration;
    std::vector<std::string> lines;
    int menus = 0, windows = 0, backgrounds = 0;
};

HowToPage howToPage(const Screen& s) {
    HowToPage page;
    const Node* layer = s.withClass("HelpLayer");
    if (!layer) return page;
    for (const auto& child : layer->at("children").get<picojson::array>()) {
        const Node& n = child.get<Node>();
        const std::string image = str(n, "image");
        if (image.rfind("mine_howto", 0) == 0) page.illustration = image;
        if (str(n, "kind") == "Label") page.lines.push_back(str(n, "text"));
        page.menus += str(n, "kind") == "Menu";
        page.windows += image == "tovik_menu_window_b.png";
        page.backgrounds += image == "bg01.png";
    }
    return page;
}

}  // namespace

namespace {

// Whether every pixel of the picture inside the rectangle (picture pixels, first row at the top)
// is fully transparent.
bool clearIn(const std::string& picture, int left, int top, int right, int bottom) {
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    bool clear = true;
    for (int y = std::max(top, 0); y < std::min(bottom, rgba->h); ++y)
        for (int x = std::max(left, 0); x < std::min(right, rgba->w); ++x)
            clear = clear && static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + 4 * x + 3] == 0;
    SDL_FreeSurface(rgba);
    return clear;
}

}  // namespace

// The three text lines of pages 1 to 4 lie on the dark panel below the picture's light card, in
// both languages: the picture is clear wherever a line's label lies. Each language shows its own
// pictures, whose captions are drawn in it.
TEST_F(ScreensFlow, HowToLinesStartBelowThePicturesCard) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        std::string pages = kTapHowTo + dumpLine("page1");
        for (int p = 2; p <= 4; ++p) pages += kTapRight + dumpLine("page" + std::to_string(p));
        play(testflow::toTitleMenu() + pages, {"--lang", lang});
        for (int p = 1; p <= 4; ++p) {
            const Screen page = screen("page" + std::to_string(p));
            const Node* picture =
                page.withImage("mine_howto" + std::to_string(p) + (std::string(lang) == "ja" ? "_ja" : "") + ".png");
            ASSERT_NE(picture, nullptr);
            const double left = num(*picture, "wx") - num(*picture, "w") / 2;
            const double top = num(*picture, "wy") + num(*picture, "h") / 2;
            auto lines = page.where([](const Node& n) { return str(n, "kind") == "Label" && !str(n, "text").empty(); });
            ASSERT_FALSE(lines.empty());
            for (const Node* line : lines) {
                const double w = num(*line, "w"), h = num(*line, "h");
                EXPECT_TRUE(clearIn(kAssets + "/" + str(*picture, "image"), static_cast<int>(num(*line, "wx") - w / 2 - left),
                                    static_cast<int>(top - num(*line, "wy") - h / 2),
                                    static_cast<int>(num(*line, "wx") + w / 2 - left),
                                    static_cast<int>(top - num(*line, "wy") + h / 2)))
                    << "page " << p << ": " << str(*line, "text");
            }
        }
    }
}

// Every how-to line keeps inside its card, 40 units from either side, in both languages: by the
// dump, and by the picture, whose card sides beside the lines are the same as on page 5, which
// has no text.
TEST_F(ScreensFlow, HowToLinesFitInsideTheirCard) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        std::string pages = kTapHowTo + "frames 1\n";
        for (int p = 1; p <= 5; ++p)
            pages += dumpLine("page" + std::to_string(p)) + "screenshot " + dir.file("page" + std::to_string(p) + ".png") +
                     "\n" + kTapRight + "frames 1\n";
        play(testflow::toTitleMenu() + pages, {"--lang", lang});
        const Picture empty = loadPicture(dir.file("page5.png"));
        ASSERT_EQ(empty.w, 810);
        for (int p = 1; p <= 4; ++p) {
            const Screen page = screen("page" + std::to_string(p));
            const Node* card = page.withImage("record2.png");
            ASSERT_NE(card, nullptr);
            const double left = num(*card, "wx") - num(*card, "w") / 2, right = num(*card, "wx") + num(*card, "w") / 2;
            const Picture shot = loadPicture(dir.file("page" + std::to_string(p) + ".png"));
            ASSERT_EQ(shot.w, empty.w);
            for (const Node* line : page.where([](const Node& n) { return str(n, "kind") == "Label" && !str(n, "text").empty(); })) {
                const double half = num(*line, "w") * num(*line, "sx") / 2, halfH = num(*line, "h") * num(*line, "sy") / 2;
                EXPECT_GE(num(*line, "wx") - half, left + 40) << "page " << p << ": " << str(*line, "text");
                EXPECT_LE(num(*line, "wx") + half, right - 40) << "page " << p << ": " << str(*line, "text");
                // The picture's rows of the line (first row at the top), beside the text.
                int differ = 0;
                for (int y = static_cast<int>(1438 - num(*line, "wy") - halfH); y < static_cast<int>(1438 - num(*line, "wy") + halfH); ++y)
                    for (int dx = 0; dx < 38; ++dx)  // the margins, less a pixel or two of the letters' edges
                        for (int x : {static_cast<int>(left) + dx, static_cast<int>(right) - 1 - dx})
                            differ += std::memcmp(shot.at(x, y), empty.at(x, y), 4) != 0;
                EXPECT_EQ(differ, 0) << "page " << p << ": the card's sides beside " << str(*line, "text");
            }
        }
    }
}

TEST_F(ScreensFlow, HowToPagesTurnInARing) {
    std::string turns;
    for (int i = 0; i < 12; ++i) turns += kTapRight;
    fromTitle(kTapHowTo + dumpLine("first") + kTapLeft + dumpLine("five") + kTapRight + dumpLine("one") + kTapRight +
              dumpLine("two") + turns);
    const HowToPage first = howToPage(screen("first"));
    EXPECT_EQ(first.illustration, "mine_howto1.png");
    EXPECT_EQ(first.lines, (std::vector<std::string>{"Panel Tap,", "Let's open!", ""}));
    const HowToPage five = howToPage(screen("five"));
    EXPECT_EQ(five.illustration, "mine_howto5.png");
    EXPECT_TRUE(five.lines.empty());
    EXPECT_EQ(howToPage(screen("one")).illustration, "mine_howto1.png");
    EXPECT_EQ(howToPage(screen("two")).lines,
              (std::vector<std::string>{"Opening the panel", "that mine is buried,", "It is GameOver!"}));
    // Twelve more turns right from page 2 end on page 4, with nothing of earlier pages left.
    const HowToPage last = howToPage(screen("end"));
    EXPECT_EQ(last.illustration, "mine_howto4.png");
    EXPECT_EQ(last.menus, 1);
    EXPECT_EQ(last.windows, 1);
    EXPECT_EQ(last.backgrounds, 1);
    EXPECT_EQ(last.lines.size(), 3u);
}

TEST_F(ScreensFlow, HowToReturnsToTheTitleMenu) {
    EXPECT_EQ(fromTitle(kTapHowTo + kTapRight + kTapReturn).running(), "Top");
}

// ---- review prompt -------------------------------------------------------------------------------

// A game over played to its result screen, and its button back to the title: the title's picture
// slides down from the top edge to its place; the twentieth game over brings the review prompt
// over it, an earlier one does not.
TEST_F(ScreensFlow, BackFromAGameOverTheTitleSlidesInWithTheReviewPromptAtTheTwentieth) {
    const std::vector<std::string> small{"--frame", "81x144"};
    const std::string firstTap = "frames 30\ntap 405 719\nframes 30\n";
    // The first tap places the mines (the seed makes the same board every run): read them once.
    play(testflow::toPlayScreen(1) + firstTap + dumpLine("board"), small);
    const auto mines = boardOf(screen("board").dump).mines();
    ASSERT_FALSE(mines.empty());
    std::string popups;
    for (int i = 0; i < 8; ++i) popups += "tap 405 719\nframes 30\n";  // more than a game over shows
    const std::string toTitle = testflow::toPlayScreen(1) + firstTap + tapLine(mines.front()) + "frames 30\n" + popups +
                                dumpLine("result") + "tap 405 275\nframes 2\n" + dumpLine("sliding") + "wait 0.3\n";
    // A stored negative count is no fault: it counts upward like any other.
    for (const auto& [before, prompted] : {std::pair{19, true}, {5, false}, {-5, false}}) {
        SCOPED_TRACE(before);
        std::filesystem::remove(store);
        writeStore(store, {{"GameOverCnt", std::to_string(before)}});
        const Screen title = fromTitle("", "title", small);
        EXPECT_EQ(title.withClass("ReviewLayer"), nullptr) << "no prompt before the game over";
        play(toTitle + dumpLine("placed"), small);
        EXPECT_EQ(storedInt(store, "GameOverCnt"), before + 1);
        EXPECT_NE(screen("result").withImage("backtitle.png"), nullptr);

        const Screen sliding = screen("sliding");
        EXPECT_EQ(sliding.running(), "Top");
        const Node* picture = sliding.withImage("mine_title.png");
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(num(*picture, "wy"), 719 + 330) << "on its way down";
        EXPECT_EQ(picture->at("actions").serialize(), "[\"MoveTo\"]");
        const Screen placed = screen("placed");
        EXPECT_EQ(num(*placed.withImage("mine_title.png"), "wy"), 719 + 330) << "in its place 0.2 s later";
        const Node* prompt = placed.withClass("ReviewLayer");
        EXPECT_EQ(prompt != nullptr, prompted);
        if (prompt) {
            EXPECT_EQ(num(*prompt, "z"), 9999);
        }
        EXPECT_EQ(sliding.called("imobileInterSMenuAdDisp"), false) << "not due, and never over the prompt";
    }
}

TEST_F(ScreensFlow, TapsOnTheTitleButtonsUnderThePromptDoNothing) {
    writeStore(store, {{"GameOverCnt", "20"}});
    // Each title button at a place no answer button covers.
    const Screen title = fromTitle(
        "tap 215 680\nframes 1\ntap 595 680\nframes 1\ntap 405 478\nframes 1\ntap 405 443\nframes 1\n"
        "tap 275 130\nframes 1\ntap 405 130\nframes 1\ntap 535 130\nframes 1\ntap 405 1300\nframes 1\n");
    EXPECT_EQ(title.running(), "Top");
    EXPECT_NE(title.withClass("ReviewLayer"), nullptr);
    EXPECT_TRUE(title.sounds().empty());
    EXPECT_FALSE(title.called("imobileWallAdDisp"));
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 1);
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 20);
}

TEST_F(ScreensFlow, LaterAndNeverStoreTheAnswerAndBackLeavesItUnanswered) {
    writeStore(store, {{"GameOverCnt", "20"}});
    const Screen later = fromTitle(kTapLater + kTapRecommend, "later");
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 0);
    EXPECT_EQ(later.withClass("ReviewLayer"), nullptr);
    EXPECT_TRUE(later.called("imobileWallAdDisp")) << "the title menu underneath is usable again";

    writeStore(store, {{"GameOverCnt", "20"}});
    const Screen never = fromTitle(kTapNever, "never");
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 21);
    EXPECT_EQ(never.withClass("ReviewLayer"), nullptr);
    EXPECT_EQ(storedInt(store, "KEY_OPEN_LV0", 0), 0) << "CRAZY stays locked";
    EXPECT_EQ(fromTitle("", "again").withClass("ReviewLayer"), nullptr) << "never again";

    // The back key closes the prompt without an answer: the counter stays due, so the prompt is
    // there again at the next visit to the title menu, and the menu underneath takes taps again.
    writeStore(store, {{"GameOverCnt", "20"}});
    const Screen back = fromTitle("back\nframes 1\n", "back");
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 20);
    EXPECT_EQ(back.withClass("ReviewLayer"), nullptr);
    EXPECT_EQ(back.sounds(), std::vector<std::string>{"button.mp3"}) << "it sounds as the buttons do";
    EXPECT_NE(fromTitle("", "back-again").withClass("ReviewLayer"), nullptr) << "asked again at the next visit";
    writeStore(store, {{"GameOverCnt", "20"}});
    fromTitle("back\nframes 1\ntap 535 130\nframes 1\n", "back-then-sound");  // the switch's lower edge
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 0) << "the sound switch under it took the tap";
}

TEST_F(ScreensFlow, WritingAReviewOnThePlayBuildOpensCrazy) {
    writeStore(store, {{"GameOverCnt", "20"}});
    const Screen title = fromTitle(kTapWrite + dumpLine("fading") + "wait 1.1\n", "end", {"--build", "play"});
    auto messages = title.dump.at("messages").get<picojson::array>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].get("title").get<std::string>(), "command");
    EXPECT_EQ(messages[0].get("text").get<std::string>(), "review@market://details?id=jp.vellumo.android.mine");
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 21);
    EXPECT_EQ(storedInt(store, "KEY_OPEN_LV0"), 1);
    EXPECT_EQ(screen("fading").running(), "") << "a fade to the fresh title menu";
    EXPECT_EQ(title.running(), "Top");
    EXPECT_NE(itemWithImage(title, "mine_button_crazy.png"), nullptr);
    EXPECT_EQ(title.withClass("ReviewLayer"), nullptr);
}

TEST_F(ScreensFlow, WritingAReviewOnTheOtherBuildEndsTheApplication) {
    writeStore(store, {{"GameOverCnt", "20"}});
    auto run = play(testflow::toTitleMenu() + kTapWrite + dumpLine("never-written"), {"--build", "amazon"});
    EXPECT_NE(run.errors.find("mine: the game ended the application"), std::string::npos) << run.errors;
    // The game's own record of it is information: in the log file beside the store, not on the terminal.
    EXPECT_NE(readText(dir.file("mine.log")).find("アプリ終了！！"), std::string::npos);
    EXPECT_EQ(run.errors.find("アプリ終了！！"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("host: open the store page amzn://apps/android?p=jp.vellumo.amazon.mine"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("never-written.json"))) << "the run stops where the game ended";
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 21);
    EXPECT_EQ(storedInt(store, "KEY_OPEN_LV0"), 1);
}

// ---- sound off -----------------------------------------------------------------------------------

TEST_F(ScreensFlow, WithSoundOffNoScreenPlaysAnEffect) {
    writeStore(store, {{"key_sound_onoff", "0"}, {"KEY_OPEN_LV0", "1"}});
    const Screen end = fromTitle(kTapRecord + kTapRight + kTapRight + kTapLeft + kTapReturn + kTapHowTo + kTapRight +
                                 kTapLeft + kTapReturn + kTapRecommend + kCloseAdWall + testflow::modeButtonTap(4) +
                                 "frames 30\ntap 405 719\nframes 30\n");
    EXPECT_EQ(end.running(), "GScene");
    EXPECT_TRUE(end.sounds().empty()) << end.dump.at("sounds").serialize();
    EXPECT_EQ(storedInt(store, "key_sound_onoff"), 0);
}

// ---- the whole way, as a player -------------------------------------------------------------------


namespace {

// The play screen's buttons once they have slid in, the pause popup's way back to the title, the
// share button after a clear, and the result screen's one button (the next stage after a clear,
// back to the title after a game over: both stand in one place).
const std::string kTapPauseSettled = kTapPause + "frames 2\n";
const std::string kTapPausedToTitle = kTapBackToTitle + "frames 2\n";
const std::string kTapShare = "tap 105 180\nframes 30\n";
const Point kResultButton{405, 275};
// The board's first tap, at its centre, once the buttons have slid in.
const std::string kFirstTapSettled = "frames 30\ntap 405 719\nframes 30\n";
// A tap beside every button, to close a popup or the host's interstitial.
const std::string kTapAside = "tap 405 719\nframes 30\n";

bool onResultScreen(const Screen& s) { return s.withImage("bg01.png") && s.running() == "GScene" && popupLines(s.dump).empty(); }

}  // namespace

// One seeded run from the launch to the end of a CRAZY game, played only by taps and waits: the
// splash, the title menu, every record page there and back, the how-to ring and back, NORMAL and
// HARD looked at and left through the pause, EASY stage 1 to a clear, the share post, every popup
// and the result screen, stage 2 to a game over, its popups and the button back to the title,
// whose picture slides in under the review prompt of the twentieth game over, "write a review",
// and on the fresh title menu a CRAZY game to its clear and its single 0-point summary.
// The store starts at 19 game overs: the prompt needs a history that long.
// Where a board's mines lie is known only once its first tap has laid them, so the script is
// written in steps: each step's board is read from a run of the script so far (the seed makes the
// same boards every time, which the last run checks), and the last run plays the whole of it.
TEST_F(ScreensFlow, OneRunFromTheLaunchThroughBothEndsOfAStageAndTheReviewToACrazyClear) {
    const std::vector<std::string> options{"--build", "play", "--frame", "81x144"};
    auto freshStore = [&] {
        std::filesystem::remove(store);
        writeStore(store, {{"GameOverCnt", "19"}});
    };
    std::vector<std::pair<std::string, std::string>> probes;  // (the final run's dump, the probe's)
    auto boardHere = [&](std::string& script, const std::string& name) {
        freshStore();
        const std::string probe = "probe-" + name;
        play(script + dumpLine(probe), options);
        script += dumpLine(name);
        probes.emplace_back(name, probe);
        return boardOf(screen(probe).dump);
    };
    auto clearTaps = [](const Board& b) {
        std::string taps;
        for (const Point& p : b.safeTaps()) taps += tapLine(p) + "frames 2\n";
        return taps + "frames 30\n";
    };
    auto tapsWithDumps = [&](const std::string& name, int n) {
        std::string taps;
        for (int i = 0; i < n; ++i) taps += kTapAside + dumpLine(name + std::to_string(i));
        return taps;
    };
    constexpr int kClearTaps = 20, kGameOverTaps = 8, kCrazyTaps = 3;

    // The screens around the game.
    const char* recordHeadings[] = {"EASY RECORD", "EASY ACHIEVEMENTS",   "NORMAL RECORD",    "NORMAL ACHIEVEMENTS",
                                    "HARD RECORD", "HARD ACHIEVEMENTS"};
    std::string s = "wait 0.2\n" + dumpLine("splash") + "wait 1.0\n" + dumpLine("title") + kTapRecord + dumpLine("record0");
    for (int i = 1; i < 6; ++i) s += kTapRight + dumpLine("record" + std::to_string(i));
    for (int i = 4; i >= 0; --i) s += kTapLeft + dumpLine("back" + std::to_string(i));
    s += kTapReturn + kTapHowTo + dumpLine("howto1");
    for (int page : {2, 3, 4, 5, 1}) s += kTapRight + dumpLine("ring" + std::to_string(page));
    s += kTapLeft + dumpLine("left5") + kTapRight + kTapReturn + dumpLine("home");
    // NORMAL and HARD, left through the pause before their first tap; the first way back is the
    // third return to the title, when the interstitial is due: a tap closes it.
    s += testflow::modeButtonTap(2) + "frames 30\n" + dumpLine("normal") + kTapPauseSettled + kTapPausedToTitle +
         dumpLine("interstitial") + kTapAside + testflow::modeButtonTap(3) + "frames 30\n" + dumpLine("hard") +
         kTapPauseSettled + kTapPausedToTitle;
    // EASY stage 1 to a clear, the share post, the popups and the result screen.
    s += testflow::modeButtonTap(1) + kFirstTapSettled;
    const Board first = boardHere(s, "easy1");
    ASSERT_GT(first.count(3), 0);
    s += clearTaps(first) + dumpLine("cleared") + kTapShare + dumpLine("shared") + tapsWithDumps("clear", kClearTaps);
    // Stage 2 to a game over, its popups, and back to the title.
    s += tapLine(kResultButton) + "frames 2\n" + kFirstTapSettled;
    const Board second = boardHere(s, "easy2");
    ASSERT_GT(second.count(3), 0);
    s += tapLine(second.mines().front()) + "frames 30\n" + dumpLine("over") + tapsWithDumps("lost", kGameOverTaps) +
         tapLine(kResultButton) + "frames 2\n" + dumpLine("sliding") + "wait 0.3\n" + dumpLine("prompt");
    // The review, and CRAZY on the fresh title menu.
    s += kTapWrite + dumpLine("fading") + "wait 1.1\n" + dumpLine("crazyTitle") + testflow::modeButtonTap(4) + kFirstTapSettled;
    const Board crazy = boardHere(s, "crazy");
    ASSERT_EQ(crazy.count(3), 32) << "half of the 8 x 8 board";
    s += clearTaps(crazy) + dumpLine("crazyCleared") + tapsWithDumps("crazyEnd", kCrazyTaps);

    freshStore();
    play(s, options);
    for (const auto& [name, probe] : probes)  // (the log's connection errors name their milliseconds)
        EXPECT_TRUE(picojson::value(screen(name).scene()) == picojson::value(screen(probe).scene()))
            << "the run so far played again differently at " << name;

    // The screens around the game.
    EXPECT_EQ(screen("splash").running(), "SplashScene");
    EXPECT_EQ(screen("title").running(), "Top");
    EXPECT_EQ(itemWithImage(screen("title"), "mine_button_crazy.png"), nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(heading(screen("record" + std::to_string(i))), recordHeadings[i]);
        if (i < 5) {
            EXPECT_EQ(heading(screen("back" + std::to_string(i))), recordHeadings[i]);
        }
    }
    EXPECT_EQ(howToPage(screen("howto1")).illustration, "mine_howto1.png");
    for (int page : {2, 3, 4, 5, 1})
        EXPECT_EQ(howToPage(screen("ring" + std::to_string(page))).illustration,
                  "mine_howto" + std::to_string(page) + ".png");
    EXPECT_EQ(howToPage(screen("left5")).illustration, "mine_howto5.png");
    EXPECT_EQ(screen("home").running(), "Top");
    EXPECT_TRUE(screen("normal").hasText("NORMAL STAGE 01"));
    const Screen interstitial = screen("interstitial");
    EXPECT_EQ(interstitial.running(), "Top");
    EXPECT_TRUE(interstitial.called("imobileInterSMenuAdDisp"));
    EXPECT_TRUE(screen("hard").hasText("HARD STAGE 01")) << "the tap closed the interstitial, the next one chose HARD";

    // EASY stage 1: the clear, the share post, every popup with the points summary among them,
    // then the result screen, where further taps beside its button do nothing.
    EXPECT_TRUE(screen("easy1").hasText("EASY STAGE 01"));
    EXPECT_NE(screen("cleared").withImage("sorvik_stageclear.png"), nullptr);
    const Screen shared = screen("shared");
    const auto messages = messagesOf(shared.dump);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("command|tweetimg@Clear in ", 0), 0u) << messages[0];
    EXPECT_TRUE(popupLines(shared.dump).empty()) << "the share tap starts no popup";
    int popups = 0;
    while (popups < kClearTaps && !popupLines(screen("clear" + std::to_string(popups)).dump).empty()) ++popups;
    ASSERT_GT(popups, 1) << "achievements of a first clear, and the points summary";
    ASSERT_LT(popups, kClearTaps) << "no result screen after " << kClearTaps << " taps";
    bool summary = false;
    for (int i = 0; i < popups; ++i) summary |= popupLines(screen("clear" + std::to_string(i)).dump).at(0) == "Points earned";
    EXPECT_TRUE(summary);
    for (int i = popups; i < kClearTaps; ++i) EXPECT_TRUE(onResultScreen(screen("clear" + std::to_string(i)))) << i;
    const Point next = itemCentre(screen("clear" + std::to_string(popups)).dump, "nextstage.png", 0.5);
    EXPECT_NEAR(next.x, kResultButton.x, 0.5);
    EXPECT_NEAR(next.y, kResultButton.y, 0.5);

    // Stage 2 and its game over: every mine shown, the popups, the result screen's way back.
    EXPECT_TRUE(screen("easy2").hasText("EASY STAGE 02"));
    const Screen over = screen("over");
    EXPECT_NE(over.withImage("sorvik_gameover.png"), nullptr);
    EXPECT_EQ(countImage(over.dump, "bomb_red.png"), 1);
    EXPECT_EQ(countImage(over.dump, "bomb.png"), second.count(3) - 1);
    int lostPopups = 0;
    while (lostPopups < kGameOverTaps && !popupLines(screen("lost" + std::to_string(lostPopups)).dump).empty()) ++lostPopups;
    ASSERT_GE(lostPopups, 1);
    ASSERT_LT(lostPopups, kGameOverTaps);
    EXPECT_EQ(popupLines(screen("lost" + std::to_string(lostPopups - 1)).dump),
              (std::vector<std::string>{"Points earned", "0"}));
    const Screen lost = screen("lost" + std::to_string(lostPopups));
    EXPECT_TRUE(onResultScreen(lost));
    const Point back = itemCentre(lost.dump, "backtitle.png", 0.5);
    EXPECT_NEAR(back.x, kResultButton.x, 0.5);
    EXPECT_NEAR(back.y, kResultButton.y, 0.5);

    // Back on the title menu after the twentieth game over: the picture slides down from the top
    // edge under the review prompt, and stands in its place 0.2 s later.
    const Screen sliding = screen("sliding");
    EXPECT_EQ(sliding.running(), "Top");
    EXPECT_EQ(sliding.sounds().back(), "button.mp3");
    const Node* picture = sliding.withImage("mine_title.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(num(*picture, "wy"), 719 + 330);
    EXPECT_EQ(picture->at("actions").serialize(), "[\"MoveTo\"]");
    const Node* prompt = sliding.withClass("ReviewLayer");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(num(*prompt, "z"), 9999);
    EXPECT_EQ(num(*screen("prompt").withImage("mine_title.png"), "wy"), 719 + 330);
    EXPECT_NE(screen("prompt").withClass("ReviewLayer"), nullptr);

    // "Write a review" on the Play build: the store page, then a fade to a fresh menu with CRAZY.
    EXPECT_EQ(screen("fading").running(), "");
    const Screen crazyTitle = screen("crazyTitle");
    EXPECT_EQ(crazyTitle.running(), "Top");
    EXPECT_EQ(crazyTitle.withClass("ReviewLayer"), nullptr);
    EXPECT_NE(itemWithImage(crazyTitle, "mine_button_crazy.png"), nullptr);
    EXPECT_EQ(messagesOf(crazyTitle.dump).back(), "command|review@market://details?id=jp.vellumo.android.mine");

    // CRAZY to its clear: one popup, the 0-point summary, then the result screen.
    EXPECT_TRUE(screen("crazy").hasText("CRAZY STAGE 01"));
    EXPECT_NE(screen("crazyCleared").withImage("sorvik_stageclear.png"), nullptr);
    EXPECT_EQ(popupLines(screen("crazyEnd0").dump), (std::vector<std::string>{"Points earned", "0"}));
    EXPECT_TRUE(onResultScreen(screen("crazyEnd1")));
    EXPECT_NE(itemWithImage(screen("crazyEnd1"), "nextstage.png"), nullptr);
    EXPECT_TRUE(onResultScreen(screen("crazyEnd2")));

    // What the run left in the store.
    EXPECT_EQ(storedInt(store, "GameOverCnt"), 21);
    EXPECT_EQ(storedInt(store, "KEY_OPEN_LV0"), 1);
    EXPECT_EQ(storedInt(store, "KEY_CLEAR_STAGE_EASY"), 1);
    EXPECT_EQ(storedInt(store, "KEY_CLEAR_COUNT_EASY"), 1);
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), 2);
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_NORMAL", 0), 0) << "NORMAL was left before its first tap";
    EXPECT_GT(storedInt(store, "KEY_TOTAL_POINT"), 0) << "the EASY clear paid its achievements";
}
