// The settings store: small persistent settings and counters of the game, each under a fixed
// key of the key-value store. Nothing is cached; every write is flushed at once. All operations
// are static; sharedInit() exists for the one-time start-up effects (the white clear colour).
#pragma once
#include <cstdint>
#include <functional>

namespace ember { struct HttpResponse; }

class Init {
public:
    // The process-wide instance, created on first call and never destroyed. Creating it sets
    // the clear colour to opaque white through the clear-colour hook.
    static Init* sharedInit();

    // Start-up step: applies the stored music volume and 20 x the stored effect value to the
    // audio engine and preloads kButtonSound.
    static void initProcess();
    // The stored music and effect volumes, given to the audio engine (again once a store that
    // could not be read at launch has been read: until then they are the defaults).
    static void applyStoredVolumes();

    // Plays a sound effect once when the sound switch is on.
    static void playSEButton(const char* file);
    // The effect of every button, preloaded at the start.
    static constexpr const char* kButtonSound = "button.mp3";

    // Review-prompt game-over counter "GameOverCnt": climbs to 20 and stays there.
    static int getGameOverCnt();
    static void setGameOverCnt(int count);
    static void saveGameOverCnt();

    static float getBGMVolume();   // "KEY_BGM_VOLUME", default 1.0
    static float getSEVolume();    // "KEY_SE_VOLUME", default 0.05 (twentieths)

    // The unlock a written review earns (the modes whose row unlocks by review): type
    // kOpenByReview is "KEY_OPEN_LV0"; other types read 0 and store nothing.
    static constexpr int kOpenByReview = 1;
    static int getOpenClear(int type);
    static void setOpenClear(int type, int value);
    // Whether a review has unlocked its modes: the stored value is exactly 1.
    static bool reviewUnlocked();

    static void setGreeRewardCnt();  // stores 1 under "KEY_GREE_REWARD_CNT"

    // Ad values fetched from the server. Getters answer the stored value or the default;
    // setters write (and flush) only when the value changes.
    static int getAdRatio();   static void setAdRatio(int value);    // "KEY_AD_RATIO", 50
    static int getAd2Ratio();  static void setAd2Ratio(int value);   // "KEY_AD_RATIO2", 50
    static int getAd3Ratio();  static void setAd3Ratio(int value);   // "KEY_AD_RATIO3", 50
    static int getAd4Ratio();  static void setAd4Ratio(int value);   // "KEY_AD_RATIO4", 50
    static int getAd5Ratio();  static void setAd5Ratio(int value);   // "KEY_AD_RATIO5", 50
    static int getAd6Count();  static void setAd6Count(int value);   // "KEY_AD_INTS_CNT", 3
    static int getAd7Ratio();  static void setAd7Ratio(int value);   // "KEY_AD_INTS_RATIO7", 3
    static int getAd8Ratio();  static void setAd8Ratio(int value);   // "KEY_AD_INTS_RATIO8", 3

    // Menu-interstitial counter "KEY_AD_INTS_COUNT_UP" (default 1) against the period N
    // ("KEY_AD_INTS_CNT"): true (due) when the counter has reached N, which resets it to 1.
    static bool getAdIntersCounter();
    static void setAdIntersCounter(int count);

    // Reward-video pacing: the player's consent and at least 60 s between two videos.
    static void setMovieYesFlg(int flag);
    static bool getMovieYesFlg();          // true exactly when the stored value is 1
    static void setMovieEndTime();         // stores the current wall-clock second
    static int getMovieEndTime();
    static bool chkMovieEndTime();         // may a new video be offered?
    static int getMoviePlayOKZanTime();    // seconds still to wait (0 or negative when over)

    // Wall-clock seconds since the epoch; tests install their own clock. Null restores the
    // system clock.
    using Clock = std::function<int64_t()>;
    static void setClock(Clock clock);
    static int64_t nowSeconds();

    // Where the clear colour goes (the director); called with r, g, b, a.
    using ClearColorHook = std::function<void(float, float, float, float)>;
    static void setClearColorHook(ClearColorHook hook);

    // The ad-value response handlers and the rectangle-ad hiding are added beside these
    // by the ad-ratio service (settings/AdRatio*).
    // Draws the running scene into "screenshot.jpg" in the writable directory (overwriting the
    // last one); false when the picture could not be made or written.
    static bool saveScreenShot();
    static const char* const kScreenShotFile;

    // Hides the rectangle advertisement, with or without a network (settings/AdRatioService.cpp).
    static void setAdRectHidden();
    // Response handlers of the eight ad-value requests ("?id=11" … "?id=18").
    static void onHttpRequestAdCompleted(const ember::HttpResponse& response);
    static void onHttpRequestAd2Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd3Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd4Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd5Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd6Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd7Completed(const ember::HttpResponse& response);
    static void onHttpRequestAd8Completed(const ember::HttpResponse& response);

    virtual ~Init() = default;

private:
    Init();
};
