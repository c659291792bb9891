// The ad display rules every screen uses, against a host that records what it was asked.
#include "screens/Top.h"
#include "settings/Init.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using bridgetest::RecordingHost;
using Calls = std::vector<std::string>;

// The store is empty at the start of each test, so the counter reads 1 and the period 3 unless a
// test sets them.
class AdDisplay : public bridgetest::FreshStore {};

TEST_F(AdDisplay, InterstitialEveryNthReturnToTheTitle) {
    RecordingHost host({{"isNetConneted", 1}, {"isAndroidPackageName", 1}});
    std::vector<int> shownAt;
    // The counter goes from 1 to 2 to 3 and is due on the third return, which puts it back to 1;
    // the same run then ends at 6 and 9.
    for (int ret = 1; ret <= 9; ++ret) {
        Top::InterSDisp();
        // take() also empties the record, so each pass sees its own calls only. A return that is
        // not due asks the host nothing.
        Calls calls = host.take();
        if (!calls.empty()) {
            EXPECT_EQ((Calls{"isAndroidPackageName", "isNetConneted", "imobileInterSMenuAdDisp"}), calls);
            shownAt.push_back(ret);
        }
    }
    EXPECT_EQ((std::vector<int>{3, 6, 9}), shownAt);
}

TEST_F(AdDisplay, CounterAboveALoweredPeriodIsDueAtOnce) {
    RecordingHost host({{"isNetConneted", 1}, {"isAndroidPackageName", 0}});
    // 7 is past the period of 3, so the counter must be compared as \"reached\", not as \"equal\",
    // or it would never come due.
    store().setIntegerForKey("KEY_AD_INTS_COUNT_UP", 7);
    store().setIntegerForKey("KEY_AD_INTS_CNT", 3);
    Top::InterSDisp();
    EXPECT_EQ((Calls{"isAndroidPackageName", "isNetConneted", "imobileInterSMenuAdDisp"}), host.take())
        << "the Amazon build shows it too";
    // The fallback of -1 tells a stored 1 from an absent key.
    EXPECT_EQ(1, store().getIntegerForKey("KEY_AD_INTS_COUNT_UP", -1));
}

TEST_F(AdDisplay, DueTurnIsUsedUpWithoutANetworkOrAKnownBuild) {
    struct Case {
        int net, build;
    };
    // First no network with a known build, then a network with build 2, which is neither of the
    // two values that show the advertisement.
    for (Case c : {Case{0, 1}, Case{1, 2}}) {
        RecordingHost host({{"isNetConneted", c.net}, {"isAndroidPackageName", c.build}});
        // Set again for each case, because the turn before has reset it to 1.
        store().setIntegerForKey("KEY_AD_INTS_COUNT_UP", 3);
        Top::InterSDisp();
        Calls calls = host.take();
        EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "imobileInterSMenuAdDisp"))
            << "net " << c.net << " build " << c.build;
        EXPECT_EQ(1, store().getIntegerForKey("KEY_AD_INTS_COUNT_UP", -1));
    }
}

TEST_F(AdDisplay, RectangleAndBannerNeedTheNetwork) {
    struct Case {
        int net, adResponse;
        Calls rect, banner;
    };
    const Case cases[] = {
        {1, 1, {"isNetConneted", "imobileAdRectReDisp"}, {"isNetConneted", "isAdResponse", "imobileAdHidden", "imobileAdReDisp"}},
        {1, 0, {"isNetConneted", "imobileAdRectReDisp"}, {"isNetConneted", "isAdResponse"}},
        {0, 1, {"isNetConneted"}, {"isNetConneted"}},
        {2, 1, {"isNetConneted"}, {"isNetConneted"}},  // only 1 means connected
    };
    for (const auto& c : cases) {
        RecordingHost host({{"isNetConneted", c.net}, {"isAdResponse", c.adResponse}});
        Top::RectDisp();
        // Whole lists are compared, so order counts too: the banner is hidden before it is shown
        // again.
        EXPECT_EQ(c.rect, host.take()) << "net " << c.net;
        Top::changeBanner();
        EXPECT_EQ(c.banner, host.take()) << "net " << c.net << " content " << c.adResponse;
    }
}

TEST_F(AdDisplay, RectangleIsHiddenEvenOffline) {
    RecordingHost host({{"isNetConneted", 0}});
    Init::setAdRectHidden();
    // The network is still asked and its answer logged, but it does not decide the hide.
    EXPECT_EQ((Calls{"isNetConneted", "imobileAdRectHidden"}), host.take());
    EXPECT_TRUE(logged("net connect res = 0"));
}

TEST_F(AdDisplay, AHostWithoutTheMethodsGetsOnlyTheHide) {
    // isNetConneted declared with another signature: its lookup fails, which reads as offline.
    RecordingHost host({});
    host.table().define(InterfaceJNI::kHostClass, "isNetConneted", "()V", [] { return ember::InProcessHost::Answer{}; });
    store().setIntegerForKey("KEY_AD_INTS_COUNT_UP", 3);
    Top::InterSDisp();
    Top::RectDisp();
    Top::changeBanner();
    Init::setAdRectHidden();
    EXPECT_EQ((Calls{"imobileAdRectHidden"}), host.take());
    EXPECT_EQ(0, InterfaceJNI::isNetConnected());
    EXPECT_EQ(0, InterfaceJNI::getDensity());
}

}  // namespace
