// The settings store: counters, the sound switch, volumes, ad values and video pacing.
#include "Fixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"
#include "settings/Init.h"
#include "settings/SoundSwitch.h"

using Settings = ProgressTest;

namespace {
ember::KeyValueStore& store() { return ember::KeyValueStore::shared(); }
std::vector<std::string> played() { return ember::AudioEngine::shared().played(); }
}  // namespace

TEST_F(Settings, FreshStoreDefaults) {
    EXPECT_EQ(Init::getGameOverCnt(), 0);
    EXPECT_EQ(Init::getOpenClear(Init::kOpenByReview), 0);
    EXPECT_FALSE(Init::getMovieYesFlg());
    EXPECT_TRUE(Init::chkMovieEndTime());
    EXPECT_EQ(Init::getMoviePlayOKZanTime(), 0);
}

TEST_F(Settings, GameOverCounterStopsAtTwenty) {
    const struct {
        int before, after;
    } cases[] = {{0, 1}, {19, 20}, {20, 20}, {21, 22}, {-5, -4}};  // a stored negative count counts upward
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Init::setGameOverCnt(c.before);
        Init::saveGameOverCnt();
        EXPECT_EQ(Init::getGameOverCnt(), c.after);
    }
}

TEST_F(Settings, OpenClearHasOnlyTypeOne) {
    Init::setOpenClear(Init::kOpenByReview, 1);
    Init::setOpenClear(2, 1);
    EXPECT_EQ(Init::getOpenClear(Init::kOpenByReview), 1);
    EXPECT_EQ(store().getIntegerForKey("KEY_OPEN_LV0", 0), 1);
    EXPECT_EQ(Init::getOpenClear(2), 0);
    EXPECT_EQ(Init::getOpenClear(0), 0);
}

TEST_F(Settings, SoundSwitchFirstQueryStoresOn) {
    EXPECT_FALSE(storeHas("key_sound_onoff"));
    EXPECT_TRUE(soundswitch::isOn());
    EXPECT_EQ(store().getIntegerForKey("key_sound_onoff", -1), 1);
    store().setIntegerForKey("key_sound_onoff", 7);  // any non-zero value is on and kept
    EXPECT_TRUE(soundswitch::isOn());
    EXPECT_EQ(store().getIntegerForKey("key_sound_onoff", -1), 7);
}

TEST_F(Settings, ToggleSwitchesThenPlaysTheButtonOnlyWhenTurnedOn) {
    EXPECT_TRUE(soundswitch::isOn());
    soundswitch::toggle();  // on → off: silent
    EXPECT_FALSE(soundswitch::isOn());
    EXPECT_TRUE(played().empty());
    Init::playSEButton("button.mp3");  // a button while off: silent
    EXPECT_TRUE(played().empty());
    soundswitch::toggle();  // off → on: one button sound
    EXPECT_TRUE(soundswitch::isOn());
    EXPECT_EQ(played(), std::vector<std::string>{"button.mp3"});
}

TEST_F(Settings, StartUpAppliesStoredVolumes) {
    auto& audio = ember::AudioEngine::shared();
    Init::initProcess();
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(audio.preloaded(), std::vector<std::string>{"button.mp3"});
    store().setFloatForKey("KEY_SE_VOLUME", 0.025f);
    store().setFloatForKey("KEY_BGM_VOLUME", 0.3f);
    Init::initProcess();
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);
}

TEST_F(Settings, AdValueSettersWriteOnlyOnChange) {
    struct Value {
        const char* key;
        int def;
        int (*get)();
        void (*set)(int);
    };
    const Value values[] = {
        {"KEY_AD_RATIO", 50, Init::getAdRatio, Init::setAdRatio},
        {"KEY_AD_RATIO2", 50, Init::getAd2Ratio, Init::setAd2Ratio},
        {"KEY_AD_RATIO3", 50, Init::getAd3Ratio, Init::setAd3Ratio},
        {"KEY_AD_RATIO4", 50, Init::getAd4Ratio, Init::setAd4Ratio},
        {"KEY_AD_RATIO5", 50, Init::getAd5Ratio, Init::setAd5Ratio},
        {"KEY_AD_INTS_CNT", 3, Init::getAd6Count, Init::setAd6Count},
        {"KEY_AD_INTS_RATIO7", 3, Init::getAd7Ratio, Init::setAd7Ratio},
        {"KEY_AD_INTS_RATIO8", 3, Init::getAd8Ratio, Init::setAd8Ratio},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.key);
        EXPECT_EQ(v.get(), v.def);
        v.set(v.def);  // the default from the server on a fresh store writes nothing
        EXPECT_FALSE(storeHas(v.key));
        v.set(-2);
        EXPECT_EQ(store().getIntegerForKey(v.key, 12345), -2);
        v.set(v.def);  // back to the default is a change and is stored
        EXPECT_TRUE(storeHas(v.key));
        EXPECT_EQ(v.get(), v.def);
    }
}

TEST_F(Settings, MenuInterstitialEveryThirdReturn) {
    std::vector<bool> due;
    for (int i = 0; i < 6; ++i) due.push_back(Init::getAdIntersCounter());
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true}));
    // The period lowered under a counter that has run ahead: the next return is due.
    Init::setAdIntersCounter(7);
    Init::setAd6Count(3);
    EXPECT_TRUE(Init::getAdIntersCounter());
    EXPECT_EQ(store().getIntegerForKey("KEY_AD_INTS_COUNT_UP", 0), 1);
    // A period of 1 or less (0 from a bad body) makes every return due.
    Init::setAd6Count(0);
    EXPECT_TRUE(Init::getAdIntersCounter());
    EXPECT_TRUE(Init::getAdIntersCounter());
}

TEST_F(Settings, VideoPacingWaitsSixtySeconds) {
    int64_t now = 1'700'000'000;
    Init::setClock([&now] { return now; });
    Init::setMovieEndTime();
    EXPECT_EQ(Init::getMovieEndTime(), 1'700'000'000);
    const struct {
        int after;
        bool mayOffer;
        int wait;
    } cases[] = {{0, false, 60}, {59, false, 1}, {60, true, 0}, {75, true, -15}, {-10, false, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        now = 1'700'000'000 + c.after;
        EXPECT_EQ(Init::chkMovieEndTime(), c.mayOffer);
        EXPECT_EQ(Init::getMoviePlayOKZanTime(), c.wait);
    }
}

TEST_F(Settings, VideoConsentIsExactlyOne) {
    Init::setMovieYesFlg(2);
    EXPECT_FALSE(Init::getMovieYesFlg());
    Init::setMovieYesFlg(1);
    EXPECT_TRUE(Init::getMovieYesFlg());
}

namespace {
// Exits 0 when the first use of the settings store turns the clear colour white.
[[noreturn]] void firstUseAndExit() {
    float rgba[4] = {0, 0, 0, 0};
    Init::setClearColorHook([&](float r, float g, float b, float a) {
        rgba[0] = r, rgba[1] = g, rgba[2] = b, rgba[3] = a;
    });
    Init* first = Init::sharedInit();
    const bool white = rgba[0] == 1.f && rgba[1] == 1.f && rgba[2] == 1.f && rgba[3] == 1.f;
    std::exit(white && first == Init::sharedInit() ? 0 : 1);
}
}  // namespace

TEST_F(Settings, FirstUseSetsTheWhiteClearColour) {
    // The instance is made once per process: run the first use in a freshly started copy of
    // this test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstUseAndExit(), ::testing::ExitedWithCode(0), "");
}
