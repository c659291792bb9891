// How the game answers the player's hand, played through the headless host: the back key on every
// screen, the pressed look of a button and of a panel in the very next frame, the mouse wheel on a
// large board, and an --offline run that sends nothing.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MineProcess.h"
#include "ScreenTaps.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ToPlayScreen.h"

using namespace hosttest;
using ember::test::LoopbackHttpServer;

namespace {

const std::string kBack = "back\nframes 1\n";


// The game class of the running scene's screen.
std::string running(const picojson::object& dump) {
    const auto& children = sceneOf(dump).at("children").get<picojson::array>();
    return children.empty() ? "" : str(children.front().get<picojson::object>(), "class");
}

int count(const picojson::object& dump, const std::function<bool(const picojson::object&)>& pick) {
    int n = 0;
    for (auto* node : allNodes(sceneOf(dump))) n += pick(*node);
    return n;
}
int popups(const picojson::object& dump) {
    return count(dump, [](const picojson::object& n) { return str(n, "class") == "PopupLayer"; });
}
int withImage(const picojson::object& dump, const std::string& image) {
    return count(dump, [&](const picojson::object& n) { return str(n, "image") == image; });
}
// Panel sprites in a state: 1 closed, 2 opened, 3 mine.
int panels(const picojson::object& dump, int tag) {
    return count(dump, [&](const picojson::object& n) {
        return (str(n, "image") == "back_panel.png" || str(n, "image") == "back_panel_s.png") && num(n, "tag") == tag;
    });
}
std::string timer(const picojson::object& dump) {
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "kind") == "Label" && num(*n, "tag") == 153) return str(*n, "text");
    return "<none>";
}
std::vector<std::string> list(const picojson::object& dump, const char* member) {
    std::vector<std::string> out;
    for (const auto& v : dump.at(member).get<picojson::array>()) out.push_back(v.get<std::string>());
    return out;
}

// The mean brightness (0..255) of a square of a picture around a design point.
double brightnessAt(const std::string& picture, int designX, int designY, int frameW, int frameH) {
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int cx = designX * frameW / 810, cy = (1438 - designY) * frameH / 1438;
    double sum = 0;
    int n = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x) {
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    SDL_FreeSurface(rgba);
    return sum / n;
}

class Feel : public BuiltAssetsTest {
protected:
    // Runs the script from the launch and returns the dump it ends with, on a fresh store.
    picojson::object run(const std::string& script, std::vector<std::string> extra = {},
                         const std::string& frame = "81x144") {
        ++runs_;
        lastStore = dir.file("store" + std::to_string(runs_) + ".sqlite");
        std::vector<std::string> args{"--data", kAssets, "--store", lastStore, "--lang", "en", "--seed", "7", "--frame", frame};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string dump = dir.file("dump" + std::to_string(runs_) + ".json");
        auto r = runMine(args, dir.file("script.txt"), script + "dump " + dump + "\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        return readDump(dump);
    }
    picojson::object play(const std::string& script, std::vector<std::string> extra = {}) {
        return run(testflow::toPlayScreen(1) + script, std::move(extra));
    }
    // A copy of the assets whose EASY stages are 16 x 16 boards (a scroll view), made once.
    std::vector<std::string> largeBoard() { return {"--data", largeBoardData(dir.file("data"))}; }

    TempDir dir;
    std::string lastStore;

private:
    int runs_ = 0;
};

// The board container's position in its scroll view.
std::pair<double, double> boardOffset(const picojson::object& dump) {
    for (auto* n : allNodes(sceneOf(dump)))
        if (str(*n, "kind") == "ScrollView")
            for (const auto& c : n->at("children").get<picojson::array>())
                return {num(c.get<picojson::object>(), "x"), num(c.get<picojson::object>(), "y")};
    return {-1, -1};
}

}  // namespace

// ---- the back key --------------------------------------------------------------------------------

TEST_F(Feel, BackOnThePlayScreenPausesAndASecondBackResumes) {
    auto paused = play(kFirstTap + "wait 2\n" + kBack + "wait 3\n");
    EXPECT_EQ(popups(paused), 1);
    EXPECT_EQ(withImage(paused, "pause_button_game.png"), 1) << "the pause popup";
    EXPECT_EQ(timer(paused), "00:02") << "the timer stands";

    auto resumed = play(kFirstTap + "wait 2\n" + kBack + "wait 3\n" + kBack + "wait 1.2\n");
    EXPECT_EQ(popups(resumed), 0);
    EXPECT_EQ(timer(resumed), "00:03") << "back in the game, the timer runs on";
    auto byButtons = play(kFirstTap + "wait 2\n" + kTapPause + "frames 1\nwait 3\n" + kTapBackToGame + "frames 1\nwait 1.2\n");
    EXPECT_EQ(list(resumed, "sounds"), list(byButtons, "sounds")) << "each press sounds as its button does";
    EXPECT_EQ(timer(byButtons), timer(resumed));

    // Pausing before the first tap is allowed, as with the button; presses alternate, never stack.
    EXPECT_EQ(popups(play("frames 30\n" + kBack + kBack)), 0);
    EXPECT_EQ(popups(play("frames 30\n" + kBack + kBack + kBack)), 1);
}

TEST_F(Feel, BackClosesAPopupThatATapClosesAndSaysNoToTheConsent) {
    // No network: the hint's popup says the video cannot be played; it closes on a tap, and so on back.
    const std::string unavailable = kFirstTap + "host isNetConneted 0\n" + kTapHint + "frames 2\n" + kTapYes + "wait 0.35\n";
    auto open = play(unavailable);
    ASSERT_EQ(popups(open), 1);
    auto closed = play(unavailable + "wait 1\n" + kBack + "wait 1.2\n");
    EXPECT_EQ(popups(closed), 0);
    EXPECT_EQ(timer(closed), "00:01") << "the timer runs again once it closed";
    EXPECT_EQ(panels(closed, 2), panels(open, 2)) << "the key opened nothing under it";

    // The consent request closes only by its buttons: back answers no.
    auto consent = play(kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kBack + "wait 1\n");
    EXPECT_EQ(popups(consent), 0);
    EXPECT_EQ(storedInt(lastStore, "key_movieplay_yes_flg"), -1) << "no consent stored";
    auto calls = list(consent, "host_calls");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showMovieAd"), 0);
}

// The reward video cannot be skipped: the back key while it plays neither ends it nor opens the
// pause popup under it, and the hint still comes at its end.
TEST_F(Feel, BackDuringTheRewardVideoDoesNothing) {
    const std::string video = kFirstTap + "host isNetConneted 1\n" + kTapHint + "frames 2\n" + kTapYes + "wait 1\n";
    auto during = play(video + kBack + "wait 1\n");
    EXPECT_EQ(popups(during), 0) << "no pause popup under the video";
    auto after = play(video + kBack + "wait 6\n");
    EXPECT_EQ(withImage(after, "flag_red.png"), 1) << "the watched video planted its flag";
}

// After a clear, each result popup closes by a tap and the next one follows: back does the same.
TEST_F(Feel, BackStepsThroughTheResultPopupsAsATapDoes) {
    std::string clear;
    const auto opened = play(kFirstTap);
    for (auto* n : allNodes(sceneOf(opened)))
        if (str(*n, "image") == "back_panel.png" && num(*n, "tag") == 1)
            clear += "tap " + std::to_string(static_cast<int>(num(*n, "wx"))) + " " +
                     std::to_string(static_cast<int>(num(*n, "wy"))) + "\nframes 1\n";
    const std::string firstPopup = kFirstTap + clear + "wait 3\ntap 405 900\nwait 1.5\n";
    auto lines = [](const picojson::object& dump) {
        std::vector<std::string> out;
        for (auto* n : allNodes(sceneOf(dump)))
            if (str(*n, "class") == "PopupLayer")
                for (auto* m : allNodes(*n))
                    if (str(*m, "kind") == "Label") out.push_back(str(*m, "text"));
        return out;
    };
    auto first = play(firstPopup);
    ASSERT_EQ(popups(first), 1) << "the clear's first result popup";
    auto byTap = play(firstPopup + "tap 405 900\nwait 1.5\n");
    auto byKey = play(firstPopup + "back\nwait 1.5\n");
    EXPECT_EQ(popups(byKey), popups(byTap));
    EXPECT_EQ(lines(byKey), lines(byTap));
    EXPECT_NE(lines(byKey), lines(first)) << "the next popup came";
}

// The record and how-to screens go back to the title exactly as their return buttons do, the
// interstitial of every third return included; the title and the splash do nothing with the key.
TEST_F(Feel, BackOnTheRecordAndHowToScreensIsTheirReturnButton) {
    for (const std::string& open : {kTapRecord, kTapHowTo}) {
        SCOPED_TRACE(open);
        std::string byButton = testflow::toTitleMenu(), byKey = testflow::toTitleMenu();
        for (int i = 0; i < 3; ++i) {
            byButton += open + "frames 2\n" + kTapReturn + "frames 2\n";
            byKey += open + "frames 2\n" + kBack + "frames 2\n";
        }
        auto button = run(byButton);
        auto key = run(byKey);
        EXPECT_EQ(running(key), "Top");
        EXPECT_EQ(list(key, "host_calls"), list(button, "host_calls"));
        EXPECT_EQ(list(key, "sounds"), list(button, "sounds"));
        auto calls = list(key, "host_calls");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "imobileInterSMenuAdDisp"), 1) << "the third return's interstitial";
    }
}

TEST_F(Feel, BackOnTheTitleAndTheSplashDoesNothing) {
    auto quiet = run("wait 0.2\nframes 1\nwait 1\nframes 20\n");
    auto pressed = run("wait 0.2\n" + kBack + "wait 1\n" + kBack + "frames 19\n");
    EXPECT_EQ(running(pressed), "Top");
    EXPECT_EQ(list(pressed, "host_calls"), list(quiet, "host_calls"));
    EXPECT_EQ(list(pressed, "sounds"), list(quiet, "sounds"));
    EXPECT_EQ(sceneOf(pressed).at("children").serialize(), sceneOf(quiet).at("children").serialize());
}

// ---- pressed feedback ----------------------------------------------------------------------------

// A finger on a button or on a closed panel darkens it in the very next frame; a drag off the
// panel, or the lift, gives it back its colour.
TEST_F(Feel, APressShowsInTheNextFrame) {
    constexpr int kW = 405, kH = 719;
    const std::string frame = std::to_string(kW) + "x" + std::to_string(kH);
    struct Case {
        const char* what;
        int x, y;
        std::string before;  // what leads there, on EASY's play screen
    };
    const Case cases[] = {
        {"the pause button", 690, 182, "frames 30\n"},
        {"a closed panel", 450, 674, "frames 30\n"},
        {"a closed panel after the first tap", 720, 674, kFirstTap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        const std::string shot = dir.file("shot");
        run(testflow::toPlayScreen(1) + c.before + "screenshot " + shot + "0.png\n" + "down " + at + "\nframes 1\n" +
                "screenshot " + shot + "1.png\n" + "move " + std::to_string(c.x - 200) + " " + std::to_string(c.y) +
                "\nframes 1\nscreenshot " + shot + "2.png\n",
            {}, frame);
        const double before = brightnessAt(shot + "0.png", c.x, c.y, kW, kH);
        const double pressed = brightnessAt(shot + "1.png", c.x, c.y, kW, kH);
        const double draggedOff = brightnessAt(shot + "2.png", c.x, c.y, kW, kH);
        EXPECT_LT(pressed, before * 0.85) << "before " << before << ", pressed " << pressed;
        EXPECT_NEAR(draggedOff, before, 1.0) << "off it, or dragging, it shows no press";
    }
}

TEST_F(Feel, OnlyAClosedPanelShowsThePressAndOnlyWhileHeld) {
    // The first tap's flood fill opens the middle of the seeded board; a finger there presses nothing.
    auto dump = play(kFirstTap + "down 450 674\nframes 1\n");
    int darkPanels = count(dump, [](const picojson::object& n) {
        return str(n, "image") == "back_panel.png" && n.at("color").serialize() != "[255,255,255]";
    });
    EXPECT_EQ(darkPanels, 0);
    auto pressed = play(kFirstTap + "down 720 674\nframes 1\n");
    darkPanels = count(pressed, [](const picojson::object& n) {
        return str(n, "image") == "back_panel.png" && n.at("color").serialize() == "[178,178,178]";
    });
    EXPECT_EQ(darkPanels, 1) << "one closed panel pressed";
    auto lifted = play(kFirstTap + "down 720 674\nframes 1\nmove 720 900\nup 720 900\nframes 1\n");
    darkPanels = count(lifted, [](const picojson::object& n) {
        return str(n, "image") == "back_panel.png" && n.at("color").serialize() != "[255,255,255]";
    });
    EXPECT_EQ(darkPanels, 0);
}

// ---- the mouse wheel -------------------------------------------------------------------------------

TEST_F(Feel, TheWheelScrollsALargeBoardAndNeverTaps) {
    const auto large = largeBoard();
    // A fresh 16 x 16 board shows its top-left corner: the wheel turned toward the player shows
    // more of it below and to the right.
    auto scrolled = play("frames 30\nwheel 405 700 0 200\nframes 2\nwheel 405 700 -150 0\nframes 2\n", large);
    EXPECT_EQ(boardOffset(scrolled), (std::pair<double, double>{-150, -520}));
    EXPECT_EQ(panels(scrolled, 1), 256) << "every panel still closed";
    EXPECT_EQ(storedInt(lastStore, "KEY_PLAY_COUNT_EASY"), -1) << "no tap, so no play";
    // Turned past the edge it stops there; on the bars and buttons below the board it scrolls nothing.
    auto edge = play("frames 30\nwheel 405 700 0 9000\nframes 2\nwheel 405 150 0 -300\nframes 2\n", large);
    EXPECT_EQ(boardOffset(edge), (std::pair<double, double>{0, 0}));
    // Under the pause popup the board stays, and the popup stays open.
    auto paused = play("frames 30\n" + kTapPause + "frames 2\nwheel 405 700 0 200\nframes 2\n", large);
    EXPECT_EQ(boardOffset(paused), (std::pair<double, double>{0, -720}));
    EXPECT_EQ(popups(paused), 1);
    // A tap right after a wheel that scrolled opens nothing (the board moved), as after a drag.
    auto tapped = play("frames 30\nwheel 405 700 0 200\ntap 405 700\nframes 2\n", large);
    EXPECT_EQ(panels(tapped, 1), 256);
}

// ---- offline ---------------------------------------------------------------------------------------

// --offline is a device without a network: the eight ad-value requests fail at once with the
// line a phone without one logs, and the server (here, where the requests would go) sees none.
TEST_F(Feel, OfflineSendsNothingAndLogsWhatAPhoneWithoutANetworkLogs) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(200, "4")); },
                              std::chrono::seconds(30));
    auto dump = run("wait 2\n", {"--offline", "--ad-server", server.url()});
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(server.requests().empty());
    const std::string port = server.url().substr(std::string("http://127.0.0.1:").size());
    const std::string line = "error buffer: Failed to connect to 127.0.0.1 port " + port.substr(0, port.find('/')) +
                             ": Couldn't connect to server";
    auto log = list(dump, "log");
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 8) << dump.at("log").serialize();
    EXPECT_EQ(storedInt(lastStore, "KEY_AD_RATIO"), -1) << "nothing came back to store";
    EXPECT_EQ(running(dump), "Top");
}
