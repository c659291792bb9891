#include "settings/Init.h"

#include <sys/time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"
#include "settings/SoundSwitch.h"

namespace {

constexpr int kReviewDue = 20;           // "GameOverCnt" value at which the review prompt shows
constexpr int kVideoPauseSeconds = 60;   // least time between two reward videos

ember::KeyValueStore& store() { return ember::KeyValueStore::shared(); }

int readInt(const char* key, int def) { return store().getIntegerForKey(key, def); }

void writeInt(const char* key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

// The server's values change rarely: a write (and its disk sync) only when one did.
void writeIfChanged(const char* key, int def, int value) {
    if (readInt(key, def) != value) writeInt(key, value);
}

std::mutex g_hookMutex;
Init::Clock g_clock;
Init::ClearColorHook g_clearColor;

int64_t systemSeconds() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    // Seconds plus microseconds as a fraction, truncated: the whole second.
    return static_cast<int64_t>(static_cast<double>(tv.tv_sec) + tv.tv_usec / 1000000.0);
}

int clampToInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

Init::Init() {
    ClearColorHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_clearColor;
    }
    if (hook) hook(1.f, 1.f, 1.f, 1.f);
}

Init* Init::sharedInit() {
    static Init* instance = new Init();  // lives until the process ends
    return instance;
}

void Init::setClearColorHook(ClearColorHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_clearColor = std::move(hook);
}

void Init::setClock(Clock clock) {
    std::lock_guard lock(g_hookMutex);
    g_clock = std::move(clock);
}

int64_t Init::nowSeconds() {
    Clock clock;
    {
        std::lock_guard lock(g_hookMutex);
        clock = g_clock;
    }
    return clock ? clock() : systemSeconds();
}

void Init::initProcess() {
    sharedInit();
    applyStoredVolumes();
    ember::AudioEngine::shared().preloadEffect(kButtonSound);
}

void Init::applyStoredVolumes() {
    auto& audio = ember::AudioEngine::shared();
    audio.setBackgroundMusicVolume(getBGMVolume());
    audio.setEffectsVolume(20.f * getSEVolume());  // the stored value is in twentieths
}

void Init::playSEButton(const char* file) {
    if (file && soundswitch::isOn()) ember::AudioEngine::shared().playEffect(file);
}

// Read as stored, unlike the other counters: a negative count is no fault here, it simply counts
// upward to the prompt.
int Init::getGameOverCnt() { return readInt("GameOverCnt", 0); }
void Init::setGameOverCnt(int count) { writeInt("GameOverCnt", count); }

void Init::saveGameOverCnt() {
    const int v = getGameOverCnt();
    // Stops at 20 until the review prompt answers; from 21 on it counts freely (never wrapping).
    writeInt("GameOverCnt", (v == kReviewDue || v == INT_MAX) ? v : v + 1);
}

namespace {
// Volumes are fractions; a damaged stored value (not a number, out of 0..1) reads as the nearest one
// or, for not-a-number, as the default.
float volume(const char* key, float def) {
    const float v = store().getFloatForKey(key, def);
    return std::isnan(v) ? def : std::clamp(v, 0.f, 1.f);
}
}  // namespace

float Init::getBGMVolume() { return volume("KEY_BGM_VOLUME", 1.0f); }
float Init::getSEVolume() { return volume("KEY_SE_VOLUME", 0.05f); }

int Init::getOpenClear(int type) { return type == kOpenByReview ? readInt("KEY_OPEN_LV0", 0) : 0; }

void Init::setOpenClear(int type, int value) {
    if (type == kOpenByReview) writeInt("KEY_OPEN_LV0", value);
}

bool Init::reviewUnlocked() { return getOpenClear(kOpenByReview) == 1; }

void Init::setGreeRewardCnt() { writeInt("KEY_GREE_REWARD_CNT", 1); }

int Init::getAdRatio() { return readInt("KEY_AD_RATIO", 50); }
void Init::setAdRatio(int v) { writeIfChanged("KEY_AD_RATIO", 50, v); }
int Init::getAd2Ratio() { return readInt("KEY_AD_RATIO2", 50); }
void Init::setAd2Ratio(int v) { writeIfChanged("KEY_AD_RATIO2", 50, v); }
int Init::getAd3Ratio() { return readInt("KEY_AD_RATIO3", 50); }
void Init::setAd3Ratio(int v) { writeIfChanged("KEY_AD_RATIO3", 50, v); }
int Init::getAd4Ratio() { return readInt("KEY_AD_RATIO4", 50); }
void Init::setAd4Ratio(int v) { writeIfChanged("KEY_AD_RATIO4", 50, v); }
int Init::getAd5Ratio() { return readInt("KEY_AD_RATIO5", 50); }
void Init::setAd5Ratio(int v) { writeIfChanged("KEY_AD_RATIO5", 50, v); }
int Init::getAd6Count() { return readInt("KEY_AD_INTS_CNT", 3); }
void Init::setAd6Count(int v) { writeIfChanged("KEY_AD_INTS_CNT", 3, v); }
int Init::getAd7Ratio() { return readInt("KEY_AD_INTS_RATIO7", 3); }
void Init::setAd7Ratio(int v) { writeIfChanged("KEY_AD_INTS_RATIO7", 3, v); }
int Init::getAd8Ratio() { return readInt("KEY_AD_INTS_RATIO8", 3); }
void Init::setAd8Ratio(int v) { writeIfChanged("KEY_AD_INTS_RATIO8", 3, v); }

bool Init::getAdIntersCounter() {
    const int c = readInt("KEY_AD_INTS_COUNT_UP", 1);
    if (c < getAd6Count()) {
        writeInt("KEY_AD_INTS_COUNT_UP", c + 1);
        return false;
    }
    writeInt("KEY_AD_INTS_COUNT_UP", 1);
    return true;
}

void Init::setAdIntersCounter(int count) { writeInt("KEY_AD_INTS_COUNT_UP", count); }

void Init::setMovieYesFlg(int flag) { writeInt("key_movieplay_yes_flg", flag); }
bool Init::getMovieYesFlg() { return readInt("key_movieplay_yes_flg", 0) == 1; }

void Init::setMovieEndTime() { writeInt("key_movie_end_time", clampToInt(nowSeconds())); }
int Init::getMovieEndTime() { return readInt("key_movie_end_time", 0); }

bool Init::chkMovieEndTime() {
    const int end = getMovieEndTime();
    if (end == 0) return true;
    // A clock that went back before the end time waits, like one that has not moved on enough.
    return nowSeconds() - end > kVideoPauseSeconds - 1;
}

int Init::getMoviePlayOKZanTime() {
    const int end = getMovieEndTime();
    if (end == 0) return 0;
    return clampToInt(static_cast<int64_t>(end) + kVideoPauseSeconds - nowSeconds());
}
