// The desktop host's answers: network, build, banner height, placeholder ads, the simulated
// reward video, script overrides and command messages.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/jni/JavaServices.h"
#include "engine/platform/MessageBox.h"
#include "screens/Top.h"
#include "hosts/mine/hostcalls/CommandMessages.h"
#include "hosts/mine/hostcalls/DesktopHost.h"
#include "hosts/mine/hostcalls/NetworkCheck.h"
#include "settings/Init.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using minehost::DesktopHost;
using minehost::HostConfig;

// The interface lists are built by hand, so the result does not depend on the machine running the
// test. Each refused row fails for one reason: the IPv4 row passes with IFF_UP and an AF_INET
// address, while the same address with flags 0 is refused.
TEST(DesktopNetwork, UpNonLoopbackInterfaceWithAnAddress) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    // A non-null address of neither internet family, which tells "has an address" apart from "has
    // an IPv4 or IPv6 address".
    sockaddr other{};
    other.sa_family = AF_UNSPEC;
    struct Case {
        const char* what;
        sockaddr* addr;
        unsigned flags;
        bool usable;
    };
    const Case cases[] = {
        {"loopback", reinterpret_cast<sockaddr*>(&v4), IFF_UP | IFF_LOOPBACK, false},
        {"down", reinterpret_cast<sockaddr*>(&v4), 0, false},
        {"no address", nullptr, IFF_UP, false},
        {"not an internet address", &other, IFF_UP, false},
        {"IPv4", reinterpret_cast<sockaddr*>(&v4), IFF_UP, true},
        {"IPv6", reinterpret_cast<sockaddr*>(&v6), IFF_UP, true},
    };
    // Each row is the second entry of a two-entry list behind a loopback that is never usable. A
    // true answer therefore proves that the walk follows ifa_next and does not stop at the first
    // entry.
    for (const auto& c : cases) {
        ifaddrs lo{};
        lo.ifa_addr = reinterpret_cast<sockaddr*>(&v4);
        lo.ifa_flags = IFF_UP | IFF_LOOPBACK;
        ifaddrs i{};
        i.ifa_addr = c.addr;
        i.ifa_flags = c.flags;
        lo.ifa_next = &i;
        EXPECT_EQ(c.usable, minehost::anyUsableInterface(&lo)) << c.what;
    }
    EXPECT_FALSE(minehost::anyUsableInterface(nullptr));
}

class DesktopHostTest : public bridgetest::FreshStore {
protected:
    // Both hooks are set through free functions and outlive a test, so they are taken down here,
    // before the base class cleans up, and the next test does not inherit this host.
    void TearDown() override {
        ember::setJavaHost(nullptr);
        ember::setMessageBoxHandler(nullptr);
        FreshStore::TearDown();
    }
    // Puts the Java services in place first, then the shared host with the given options. It may
    // be called again within a test to change the options.
    static void install(bool offline, bool play = true) {
        ember::useJavaServices();  // what the library does at its first surface
        HostConfig c;
        c.offline = offline;
        c.googlePlay = play;
        DesktopHost::shared().install(c);
    }
};

TEST_F(DesktopHostTest, AnswersByOptionsAndRecordsEveryCall) {
    install(/*offline=*/true, /*play=*/false);
    EXPECT_EQ(0, InterfaceJNI::isNetConnected());
    EXPECT_EQ(0, InterfaceJNI::isAndroidPackageName());
    // The density call carries the banner's height here, so the expected value is kBannerHeight
    // and not a screen density.
    EXPECT_EQ(DesktopHost::kBannerHeight, InterfaceJNI::getDensity());
    EXPECT_EQ(0, InterfaceJNI::isAdResponse());
    EXPECT_EQ(0, InterfaceJNI::isZaiko());
    install(/*offline=*/false, /*play=*/true);
    // Without the offline option the answer comes from the real machine, so the expected value is
    // computed from the same check and the test holds with or without a network.
    EXPECT_EQ(minehost::machineHasNetwork() ? 1 : 0, InterfaceJNI::isNetConnected());
    EXPECT_EQ(1, InterfaceJNI::isAndroidPackageName());
    // The record keeps the host's method names, which differ from the wrappers': isNetConnected()
    // is entered as "isNetConneted". The five calls made under the first install are gone.
    EXPECT_EQ((std::vector<std::string>{"isNetConneted", "isAndroidPackageName"}), DesktopHost::shared().hostCalls())
        << "install starts a fresh record";
}

TEST_F(DesktopHostTest, ScriptOverridesOneAnswer) {
    install(/*offline=*/true);
    std::string error;
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isNetConneted", "1", &error)) << error;
    EXPECT_EQ(1, InterfaceJNI::isNetConnected());
    // "missing" is not an answer but takes the method away from the host. The wrapper then falls
    // back to 0.
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isZaiko", "missing", &error)) << error;
    EXPECT_EQ(0, InterfaceJNI::isZaiko());
    // A void method can be made missing although it cannot be given a value, as the "showMovieAd"
    // row below shows.
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("imobileAdRectHidden", "missing", &error)) << error;
    Init::setAdRectHidden();
    EXPECT_FALSE(DesktopHost::shared().adState().rectangle);
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isNetConneted", "default", &error)) << error;
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isZaiko", "default", &error)) << error;
    // This call and the first one account for two of the three network entries in the record
    // below. The other comes from one of the calls between or after them, which asks for the
    // network itself.
    EXPECT_EQ(0, InterfaceJNI::isNetConnected()) << "back to --offline";
    EXPECT_EQ(0, InterfaceJNI::isZaiko()) << "the method is back (and offline there is no video)";
    // The missing methods were not called, so they are not in the record.
    EXPECT_EQ((std::vector<std::string>{"isNetConneted", "isNetConneted", "isNetConneted", "isZaiko"}),
              DesktopHost::shared().hostCalls());

    const std::pair<const char*, const char*> bad[] = {
        {"isNetConnected", "1"},  // the game's spelling, not the host's
        {"isZaiko", "yes"},
        {"isZaiko", "1x"},
        {"isZaiko", ""},
        {"showMovieAd", "1"},     // a void method has no answer to set
    };
    for (auto [name, value] : bad) {
        // Cleared for each row, so a message left by the row before cannot satisfy the check that
        // this refusal explains itself.
        error.clear();
        EXPECT_FALSE(DesktopHost::shared().overrideHostAnswer(name, value, &error)) << name << " " << value;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(DesktopHostTest, AdsFollowTheGamesCallsAndTaps) {
    install(/*offline=*/false);
    // Pins the network answer, which would otherwise be the machine's own, so the ad calls below
    // behave alike everywhere.
    DesktopHost::shared().overrideHostAnswer("isNetConneted", "1");
    DesktopHost::shared().overrideHostAnswer("isAdResponse", "1");
    Top::RectDisp();
    EXPECT_TRUE(DesktopHost::shared().adState().rectangle);
    Init::setAdRectHidden();
    EXPECT_FALSE(DesktopHost::shared().adState().rectangle);
    Top::changeBanner();
    EXPECT_TRUE(DesktopHost::shared().adState().banner);

    InterfaceJNI::imobileInterSMenuAdDisp();
    // tap returns true when something over the game took the tap, and false when the game should
    // get it, as in the last check of this test.
    EXPECT_TRUE(DesktopHost::shared().tap({400, 700})) << "a tap closes the interstitial";
    EXPECT_FALSE(DesktopHost::shared().adState().interstitial);
    InterfaceJNI::imobileInterSMenuAdDisp();
    // Time passes only through update, so nothing waits. The extra 0.1 s keeps the check clear of
    // the exact limit.
    DesktopHost::shared().update(DesktopHost::kInterstitialSeconds + 0.1f);
    EXPECT_FALSE(DesktopHost::shared().adState().interstitial) << "it closes by itself";

    InterfaceJNI::imobileWallAdDisp();
    EXPECT_TRUE(DesktopHost::shared().tap({400, 700})) << "the wall covers the game";
    EXPECT_TRUE(DesktopHost::shared().adState().wall) << "only its close box closes it";
    ember::Rect close = DesktopHost::wallCloseBox();
    // Taps the middle of the box, worked out from its edges, so the test still holds if the box is
    // moved or resized.
    EXPECT_TRUE(DesktopHost::shared().tap({(close.minX() + close.maxX()) / 2, (close.minY() + close.maxY()) / 2}));
    EXPECT_FALSE(DesktopHost::shared().adState().wall);
    EXPECT_FALSE(DesktopHost::shared().tap({400, 700})) << "nothing covers the game now";
}

TEST_F(DesktopHostTest, RewardVideoIsReportedUntilAcknowledged) {
    install(/*offline=*/false);
    DesktopHost::shared().overrideHostAnswer("isNetConneted", "1");
    InterfaceJNI::showMovieAd();
    EXPECT_TRUE(DesktopHost::shared().adState().video);
    EXPECT_TRUE(DesktopHost::shared().tap({400, 700})) << "the video covers the game and cannot be skipped";
    // The length is played in two steps, so the checks between them see a video that is half over:
    // no reward is reported and the count's key does not exist yet. The second step goes 0.1 s
    // past the end.
    DesktopHost::shared().update(DesktopHost::kVideoSeconds / 2);
    EXPECT_EQ(0, InterfaceJNI::isMovieShow());
    EXPECT_FALSE(store().hasKey("KEY_GREE_REWARD_CNT"));
    DesktopHost::shared().update(DesktopHost::kVideoSeconds / 2 + 0.1f);
    EXPECT_FALSE(DesktopHost::shared().adState().video);
    EXPECT_EQ(1, store().getIntegerForKey("KEY_GREE_REWARD_CNT", 0)) << "reported through the native entry";
    EXPECT_EQ(1, InterfaceJNI::isMovieShow());
    EXPECT_EQ(1, InterfaceJNI::isMovieShow()) << "still reported until the game acknowledges it";
    InterfaceJNI::setMovieAdShowOFF();
    EXPECT_EQ(0, InterfaceJNI::isMovieShow());
}

// What a device answers, in its order: a video in stock; played, the stock is used up; watched,
// the reward waits until collected, and the next video is in stock a few seconds later.
TEST_F(DesktopHostTest, RewardVideoAnswersFollowADevicesOrder) {
    install(/*offline=*/true);
    // The host is installed offline, so the stock seen next comes from this override alone:
    // isZaiko follows the network answer in force, not the option.
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isNetConneted", "1"));
    EXPECT_EQ(1, InterfaceJNI::isZaiko()) << "the network answer is the simulated device's network";
    InterfaceJNI::showMovieAd();
    EXPECT_EQ(0, InterfaceJNI::isZaiko()) << "playing";
    DesktopHost::shared().update(DesktopHost::kVideoSeconds + 0.1f);
    EXPECT_EQ(1, InterfaceJNI::isMovieShow());
    EXPECT_EQ(0, InterfaceJNI::isZaiko()) << "the next video is still loading";
    // Collecting the reward and restocking are separate: this clears isMovieShow, while the next
    // video comes only with the time played below.
    InterfaceJNI::setMovieAdShowOFF();
    EXPECT_EQ(0, InterfaceJNI::isMovieShow());
    DesktopHost::shared().update(DesktopHost::kVideoReloadSeconds + 0.1f);
    EXPECT_EQ(1, InterfaceJNI::isZaiko());

    // A script sets the reward's state, and collecting it clears it as on a device.
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isMovieShow", "1"));
    EXPECT_EQ(1, InterfaceJNI::isMovieShow());
    InterfaceJNI::setMovieAdShowOFF();
    EXPECT_EQ(0, InterfaceJNI::isMovieShow());
    std::string error;
    // Called on the class, not on the installed host. The refusal must name the method, so that a
    // script's writer can tell which answer was wrong.
    EXPECT_FALSE(DesktopHost::checkOverride("isMovieShow", "2", &error));
    EXPECT_NE(error.find("isMovieShow"), std::string::npos);
    ASSERT_TRUE(DesktopHost::shared().overrideHostAnswer("isNetConneted", "0"));
    EXPECT_EQ(0, InterfaceJNI::isZaiko()) << "no network, no video";
}

TEST_F(DesktopHostTest, MessagesAreRecordedAndCommandsUnderstood) {
    install(/*offline=*/true);
    // The host prints its messages, so output is captured around the two calls. The capture ends
    // before the first check, so that a failure's own text is not swallowed.
    testing::internal::CaptureStdout();
    // A command travels the same way as a message box: title "command", text made of the verb, "@"
    // and the argument. That is why both calls land in one list, in call order.
    InterfaceJNI::sendCommand(InterfaceJNI::kReviewVerb, "https://store.example/app");
    ember::messageBox("Notice", "hello");
    std::string out = testing::internal::GetCapturedStdout();
    auto messages = DesktopHost::shared().messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("command", messages[0].title);
    EXPECT_EQ("review@https://store.example/app", messages[0].text);
    EXPECT_EQ("Notice", messages[1].title);
    EXPECT_NE(std::string::npos, out.find("https://store.example/app"));

    using Kind = minehost::HostAction::Kind;
    struct Case {
        const char *title, *text;
        Kind kind;
        const char* argument;
    };
    // The title must match "command" exactly: "Command" gives a plain message with its text whole.
    // A known verb is cut off at its "@", and an empty argument is still a share. An unknown
    // command keeps its full text as the argument.
    const Case cases[] = {
        {"command", "review@https://x/y", Kind::Review, "https://x/y"},
        {"command", "tweetimg@I cleared it! #mine", Kind::Share, "I cleared it! #mine"},
        {"command", "tweetimg@", Kind::Share, ""},
        {"command", "rm -rf /", Kind::UnknownCommand, "rm -rf /"},
        {"Command", "review@x", Kind::Message, "review@x"},
    };
    for (const auto& c : cases) {
        auto a = minehost::parseMessage(c.title, c.text);
        EXPECT_EQ(c.kind, a.kind) << c.text;
        EXPECT_EQ(c.argument, a.argument) << c.text;
    }
    // A post cannot drive the terminal it is printed on, and a post of several lines (or one with a
    // carriage return) is still one output line, its line breaks written as \n and \r.
    std::string line = minehost::describe({Kind::Share, "a\x1b]0;x\x07" "b\nc\r\nd\\e"}, "command");
    // The literal above is split after \x07 because a hex escape takes in every hex digit that
    // follows, and "b" is one.
    EXPECT_EQ(std::string::npos, line.find('\x1b'));
    EXPECT_EQ(std::string::npos, line.find('\x07'));
    EXPECT_EQ(std::string::npos, line.find_first_of("\r\n"));
    // Escape and bell each become "?". A backslash is doubled, so a typed \n can be told from a
    // line break written as \n.
    EXPECT_EQ(line, "host: share post: a?]0;x?b\\nc\\r\\nd\\\\e");

    // The clipboard gets the post alone: a link pasted from it must not run on into "@" and the
    // picture's path (a store folder may itself hold an "@").
    struct Clip {
        const char *argument, *post;
    };
    // In the first row the cut falls at the "@" before /home, not at the last one: cutting there
    // would leave "@/home/p" on the link. Text without an "@" comes back whole, and a picture path
    // alone leaves an empty post.
    const Clip clips[] = {
        {"Clear in 12s! #Minesweeper\nhttps://x/mine/@/home/p@q/store/screenshot.jpg", "Clear in 12s! #Minesweeper\nhttps://x/mine/"},
        {"just a post", "just a post"},
        {"@/tmp/screenshot.jpg", ""},
        {"", ""},
    };
    for (const auto& c : clips) EXPECT_EQ(c.post, minehost::clipboardPost(c.argument)) << c.argument;
}

}  // namespace
