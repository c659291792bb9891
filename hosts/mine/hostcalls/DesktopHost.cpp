/*
 * Answers in process the calls the game makes to its Java host, and plays out the simulated ads
 * behind them. install fills a method table and hands it to the engine; after that a host method
 * call is recorded, then answered with an int or turned into a change of ad state, while service
 * calls reach the message box, the end flag or the sound. update runs the ad timers down, and tap
 * and back close ads. mutex_ guards the ad state, overrides and records; soundMutex_ guards the
 * sound settings. overrideHostAnswer fails until install has made the table.
 */
#include "hosts/mine/hostcalls/DesktopHost.h"

#include <jni.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/jni/InProcessHost.h"
#include "engine/jni/JavaServices.h"
#include "engine/scene/FrameRequest.h"
#include "hosts/mine/hostcalls/CommandMessages.h"
#include "hosts/mine/hostcalls/NetworkCheck.h"
#include "platform/InterfaceJNI.h"

// The game's native entry the host calls when a reward video has been watched.
extern "C" JNIEXPORT jint JNICALL Java_jp_vellumo_android_mine_Tolvarin_nativeSetGreeCnt(JNIEnv*, jclass);

namespace minehost {

namespace hm = host_methods;
namespace js = ember::java_services;

DesktopHost& DesktopHost::shared() {
    static DesktopHost* host = new DesktopHost();  // lives as long as the game's host calls can
    return *host;
}

// Starts the host afresh with a new table: overrides, records and ad state go back to their
// beginnings. The sound settings are left as they are, so a backend set earlier stays in use.
void DesktopHost::install(const HostConfig& config) {
    {
        std::lock_guard lock(mutex_);
        config_ = config;
        overrides_.clear();
        calls_.clear();
        messages_.clear();
        ads_ = AdState{};
        ended_ = false;
        ads_.banner = !config.offline;  // the host shows its banner from the start when it can
        table_ = std::make_shared<ember::InProcessHost>();
    }
    defineAll();
    defineServices();
    // Handed over last, so the table is already filled when the engine gets it.
    ember::setJavaHost(table_);
}

namespace {
// A missing argument or one of another type gives an empty string, where a bare std::get would
// throw.
std::string stringArg(const ember::JavaArgs& args, size_t i) {
    return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i]) : std::string();
}
float floatArg(const ember::JavaArgs& args, size_t i) {
    return i < args.size() && std::holds_alternative<float>(args[i]) ? std::get<float>(args[i]) : 0.f;
}
}  // namespace

// The sound handlers note what the game asked for even while sound_ is null, so that setSound can
// apply it to a backend that comes later.
void DesktopHost::defineServices() {
    using Answer = ember::InProcessHost::Answer;
    using Args = ember::JavaArgs;
    auto define = [this](const ember::JavaMethod& m, ember::InProcessHost::MethodWithArgs fn) {
        table_->define(js::kClass, m.name, m.signature, std::move(fn));
    };
    define(js::kShowMessageBox, [this](const Args& a) -> Answer {
        onMessageBox(stringArg(a, 0), stringArg(a, 1));
        return std::monostate{};
    });
    define(js::kEndApplication, [this](const Args&) -> Answer {
        std::lock_guard lock(mutex_);
        ended_ = true;
        return std::monostate{};
    });
    define(js::kPreloadEffect, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        const std::string file = stringArg(a, 0);
        // Each file is listed once, however often the game preloads it, so setSound does not load
        // it twice.
        if (std::find(preloaded_.begin(), preloaded_.end(), file) == preloaded_.end()) preloaded_.push_back(file);
        if (sound_) sound_->preloadEffect(file);
        return std::monostate{};
    });
    define(js::kPlayEffect, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        return sound_ ? static_cast<int>(sound_->playEffect(stringArg(a, 0), floatArg(a, 1))) : 0;
    });
    define(js::kStopEffect, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        if (sound_ && !a.empty() && std::holds_alternative<int>(a[0])) sound_->stopEffect(static_cast<unsigned>(std::get<int>(a[0])));
        return std::monostate{};
    });
    define(js::kPlayBackgroundMusic, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        const bool loop = a.size() > 1 && std::holds_alternative<bool>(a[1]) && std::get<bool>(a[1]);
        // Only looping music is remembered, and it is remembered even while the music is off. A
        // track played once clears the name, so neither setSound nor setMusicOn starts it again.
        loopingMusic_ = loop ? stringArg(a, 0) : std::string();
        if (sound_ && musicOn_) sound_->playMusic(stringArg(a, 0), loop, musicVolume_);
        return std::monostate{};
    });
    define(js::kStopBackgroundMusic, [this](const Args&) -> Answer {
        std::lock_guard lock(soundMutex_);
        loopingMusic_.clear();
        if (sound_) sound_->stopMusic();
        return std::monostate{};
    });
    define(js::kSetBackgroundMusicVolume, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        musicVolume_ = floatArg(a, 0);
        if (sound_) sound_->setMusicVolume(musicVolume_);
        return std::monostate{};
    });
    define(js::kSetEffectsVolume, [this](const Args& a) -> Answer {
        std::lock_guard lock(soundMutex_);
        effectsVolume_ = floatArg(a, 0);
        if (sound_) sound_->setEffectsVolume(effectsVolume_);
        return std::monostate{};
    });
}

// Replaces the backend, or removes it when sound is null. A new one is brought up to date with the
// volumes, the preloaded effects and the looping track the game set before it came.
void DesktopHost::setSound(std::unique_ptr<ember::AudioBackend> sound) {
    std::lock_guard lock(soundMutex_);
    sound_ = std::move(sound);
    if (!sound_) return;
    sound_->setMusicVolume(musicVolume_);
    sound_->setEffectsVolume(effectsVolume_);
    for (const auto& file : preloaded_) sound_->preloadEffect(file);
    if (!loopingMusic_.empty() && musicOn_) sound_->playMusic(loopingMusic_, true, musicVolume_);
}

void DesktopHost::setMusicOn(bool on) {
    std::lock_guard lock(soundMutex_);
    // Without this return, switching on twice would start the looping track a second time.
    if (on == musicOn_) return;
    musicOn_ = on;
    if (!sound_) return;
    // loopingMusic_ is kept when the music goes off; that name is what switching on again plays.
    if (!on) sound_->stopMusic();
    else if (!loopingMusic_.empty()) sound_->playMusic(loopingMusic_, true, musicVolume_);
}

bool DesktopHost::musicOn() {
    std::lock_guard lock(soundMutex_);
    return musicOn_;
}

bool DesktopHost::applicationEnded() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

// Registers a handler that records the call, then returns the override for this name if there is
// one, or else asks the given member function.
void DesktopHost::defineInt(const HostMethod& m, int (DesktopHost::*answer)()) {
    const std::string name = m.name;
    table_->define(InterfaceJNI::kHostClass, name, m.signature, [this, name, answer]() -> ember::InProcessHost::Answer {
        record(name);
        {
            // The lock ends before the member function runs, because answers such as answerBuild
            // take mutex_ themselves and would lock it twice on one thread.
            std::lock_guard lock(mutex_);
            for (const auto& [n, v] : overrides_)
                if (n == name) return v;
        }
        return (this->*answer)();
    });
}

void DesktopHost::defineVoid(const HostMethod& m, void (DesktopHost::*effect)()) {
    const std::string name = m.name;
    table_->define(InterfaceJNI::kHostClass, name, m.signature, [this, name, effect]() -> ember::InProcessHost::Answer {
        record(name);
        (this->*effect)();
        return std::monostate{};
    });
}

void DesktopHost::defineAll() {
    defineInt(hm::kIsNetConnected, &DesktopHost::answerNet);
    defineInt(hm::kIsAndroidPackageName, &DesktopHost::answerBuild);
    defineInt(hm::kGetDensity, &DesktopHost::answerDensity);
    defineInt(hm::kIsAdResponse, &DesktopHost::answerAdResponse);
    defineVoid(hm::kImobileAdHidden, &DesktopHost::bannerHide);
    defineVoid(hm::kImobileAdReDisp, &DesktopHost::bannerShow);
    defineVoid(hm::kImobileAdRectHidden, &DesktopHost::rectHide);
    defineVoid(hm::kImobileAdRectReDisp, &DesktopHost::rectShow);
    defineVoid(hm::kImobileInterSMenuAdDisp, &DesktopHost::interstitialShow);
    defineVoid(hm::kImobileWallAdDisp, &DesktopHost::wallShow);
    defineInt(hm::kIsZaiko, &DesktopHost::answerZaiko);
    defineVoid(hm::kShowMovieAd, &DesktopHost::videoStart);
    defineInt(hm::kIsMovieShow, &DesktopHost::answerMovieShow);
    defineVoid(hm::kSetMovieAdShowOFF, &DesktopHost::videoCollected);
}

// Checks a name and value without changing anything, so it works before install too. "missing" and
// "default" suit any known method, a number only one that answers an int. error may be null.
bool DesktopHost::checkOverride(const std::string& name, const std::string& value, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const HostMethod* m = hm::find(name);
    if (!m) return fail("unknown host method '" + name + "'");
    if (value == "missing" || value == "default") return true;
    if (!m->answersInt()) return fail("host method '" + name + "' answers nothing; use missing or default");
    if (name == hm::kIsMovieShow.name && value != "0" && value != "1")
        return fail(name + " takes 1 (a watched video's reward waits), 0, missing or default, not '" + value + "'");
    int v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole text must be used up: "12x" stops at the x and is refused, as are an empty text
    // and a number too large for an int.
    if (ec != std::errc() || end != value.data() + value.size())
        return fail("host answer for '" + name + "' must be a whole number, missing or default, not '" + value + "'");
    return true;
}

// Applies a value that checkOverride accepts: "missing" takes the method out of the table,
// "default" drops the override and defines the methods again, and a number becomes the fixed
// answer.
bool DesktopHost::overrideHostAnswer(const std::string& name, const std::string& value, std::string* error) {
    if (!checkOverride(name, value, error)) return false;
    if (!table_) {
        if (error) *error = "the desktop host is not installed";
        return false;
    }
    const HostMethod* m = hm::find(name);
    if (value == "missing") {
        table_->undefine(InterfaceJNI::kHostClass, name, m->signature);
        return true;
    }
    if (value == "default") {
        {
            std::lock_guard lock(mutex_);
            std::erase_if(overrides_, [&](const auto& o) { return o.first == name; });
        }
        defineAll();  // brings back a method made missing
        return true;
    }
    int v = 0;
    // The result needs no check, since checkOverride has parsed the same text in full.
    std::from_chars(value.data(), value.data() + value.size(), v);
    std::lock_guard lock(mutex_);
    if (name == hm::kIsMovieShow.name) {  // the reward's state, which collecting it clears
        // Kept in ads_ and not in overrides_, where videoCollected could not clear it and the
        // reward would be answered as waiting again and again.
        ads_.videoWatched = v == 1;
        return true;
    }
    // The old entry goes first, so a name has at most one override and the newest value wins.
    std::erase_if(overrides_, [&](const auto& o) { return o.first == name; });
    overrides_.emplace_back(name, v);
    return true;
}

void DesktopHost::record(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Once the list is full the earliest calls stay and later ones are dropped, which bounds its
    // memory in a long run.
    if (calls_.size() < kMaxRecordedCalls) calls_.push_back(name);
}

std::vector<std::string> DesktopHost::hostCalls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<HostMessage> DesktopHost::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

// Seconds until a timer next changes something, or -1 when none runs. With 4.3 seconds of video
// left the next change is at 4, so 0.3; with exactly 5 left it is a full second away. A stocked
// video or a finished reload adds nothing.
float DesktopHost::nextDueIn() const {
    const AdState s = adState();
    float best = -1;
    auto consider = [&best](float seconds) {
        // An overdue timer counts as 0, since a negative value in best means that nothing was
        // found yet.
        seconds = std::max(seconds, 0.f);
        if (best < 0 || seconds < best) best = seconds;
    };
    if (s.interstitial) consider(s.interstitialLeft);
    // The countdown shows whole seconds left, rounded up: it changes as each second runs out.
    if (s.video) consider(s.videoLeft - (std::ceil(s.videoLeft) - 1));
    else if (!s.videoInStock && s.videoReloadLeft > 0) consider(s.videoReloadLeft);
    return best;
}

// Returns a copy, so the overlay and nextDueIn read one consistent state without holding the lock.
AdState DesktopHost::adState() const {
    std::lock_guard lock(mutex_);
    return ads_;
}

// The first source that decides wins: an override of the network answer, then the offline setting,
// then the machine itself. The machine is asked with mutex_ released.
bool DesktopHost::online() {
    {
        std::lock_guard lock(mutex_);
        // A script that sets the network answer sets the simulated device's network: the
        // video stock and the banner follow it.
        for (const auto& [n, v] : overrides_)
            if (n == hm::kIsNetConnected.name) return v == 1;
        if (config_.offline) return false;
    }
    return machineHasNetwork();
}

int DesktopHost::answerNet() { return online() ? 1 : 0; }
int DesktopHost::answerBuild() {
    std::lock_guard lock(mutex_);
    return config_.googlePlay ? 1 : 0;
}
// The overlay draws its banner box with the same constant, so the answer matches the height on
// screen.
int DesktopHost::answerDensity() { return kBannerHeight; }
int DesktopHost::answerAdResponse() { return online() ? 1 : 0; }
int DesktopHost::answerZaiko() {
    // Asked before locking, because online takes mutex_ itself.
    bool net = online();
    std::lock_guard lock(mutex_);
    return net && ads_.videoInStock && !ads_.video ? 1 : 0;
}
// Asking does not use the reward up: update sets the flag when a video ends, and it stays until
// videoCollected.
int DesktopHost::answerMovieShow() {
    std::lock_guard lock(mutex_);
    return ads_.videoWatched ? 1 : 0;
}

void DesktopHost::bannerHide() {
    std::lock_guard lock(mutex_);
    ads_.banner = false;
    ember::requestFrame();
}
void DesktopHost::bannerShow() {
    std::lock_guard lock(mutex_);
    ads_.banner = true;
    ember::requestFrame();
}
void DesktopHost::rectHide() {
    std::lock_guard lock(mutex_);
    ads_.rectangle = false;
    ember::requestFrame();
}
void DesktopHost::rectShow() {
    std::lock_guard lock(mutex_);
    ads_.rectangle = true;
    ember::requestFrame();
}
void DesktopHost::interstitialShow() {
    std::lock_guard lock(mutex_);
    ads_.interstitial = true;
    // A call while one is already showing starts its full time again.
    ads_.interstitialLeft = kInterstitialSeconds;
    ember::requestFrame();
}
void DesktopHost::wallShow() {
    std::lock_guard lock(mutex_);
    ads_.wall = true;
    ember::requestFrame();
}
void DesktopHost::videoStart() {
    std::lock_guard lock(mutex_);
    if (ads_.video) return;  // one video at a time
    ads_.video = true;
    ads_.videoLeft = kVideoSeconds;
    ads_.videoInStock = false;  // played: the next one loads after this one ends
    // The reload time is set by update when the video ends; at 0 with no stock, no reload is
    // running.
    ads_.videoReloadLeft = 0;
    ember::requestFrame();
}
// No frame is requested, because the overlay draws nothing from videoWatched.
void DesktopHost::videoCollected() {
    std::lock_guard lock(mutex_);
    ads_.videoWatched = false;
}

namespace {
// The whole seconds the video's countdown shows.
int shownSeconds(float left) { return static_cast<int>(left + 0.999f); }
}  // namespace

// Moves the ad timers on by dt seconds. A video goes from playing to watched, then through the
// reload to in stock again. The reload starts counting on the update after the video's end: with
// 0.02 left and a dt of 0.05, the extra 0.03 is dropped.
void DesktopHost::update(float dt) {
    // Written as a negated comparison so that a NaN dt returns too, as zero and negative ones do;
    // it would otherwise spoil the timers for good.
    if (!(dt > 0)) return;
    bool ended = false;
    bool changed = false;  // what the overlay shows: it is drawn only in frames that draw
    {
        // Held only for this block: the native entry below runs game code, which could call a
        // handler that locks mutex_ again.
        std::lock_guard lock(mutex_);
        if (ads_.interstitial) {
            ads_.interstitialLeft -= dt;
            if (ads_.interstitialLeft <= 0) {
                ads_.interstitial = false;
                changed = true;
            }
        }
        if (ads_.video) {
            // Compares the digits shown, not the time: going from 4.01 to 3.99 turns 5 into 4 and
            // needs a frame, while 3.99 to 3.97 does not.
            const int before = shownSeconds(ads_.videoLeft);
            ads_.videoLeft -= dt;
            changed = changed || shownSeconds(ads_.videoLeft) != before;
            if (ads_.videoLeft <= 0) {
                changed = true;
                ads_.video = false;
                ads_.videoLeft = 0;
                ads_.videoWatched = true;
                ads_.videoReloadLeft = kVideoReloadSeconds;
                ended = true;
            }
        } else if (!ads_.videoInStock && ads_.videoReloadLeft > 0) {
            ads_.videoReloadLeft -= dt;
            if (ads_.videoReloadLeft <= 0) {
                ads_.videoReloadLeft = 0;
                ads_.videoInStock = true;
            }
        }
    }
    if (changed) ember::requestFrame();
    // The reward is reported through the game's native entry, as the Java host does.
    if (ended) Java_jp_vellumo_android_mine_Tolvarin_nativeSetGreeCnt(nullptr, nullptr);
}

// Shared by the overlay, which draws the X here, and by tap, so the mark and the area that closes
// the wall stay together. It spans 650 to 770 across and 1278 to 1398 up.
ember::Rect DesktopHost::wallCloseBox() { return ember::Rect(650, 1278, 120, 120); }

// True when an ad took the tap. The video comes first, then the interstitial, then the wall, and
// one tap closes at most one of them. The banner and the rectangle take no taps. p must be in the
// units of wallCloseBox.
bool DesktopHost::tap(ember::Vec2 p) {
    std::lock_guard lock(mutex_);
    if (ads_.video) return true;  // a reward video cannot be skipped
    if (ads_.interstitial) {
        ads_.interstitial = false;
        ember::requestFrame();
        return true;
    }
    if (ads_.wall) {
        if (wallCloseBox().containsPoint(p)) {
            ads_.wall = false;
            ember::requestFrame();
        }
        // A tap beside the close box is taken as well, though it leaves the wall open.
        return true;
    }
    return false;
}

// True when an ad took the back key. A playing video takes it and goes on; otherwise the
// interstitial and the wall close together, unlike in tap.
bool DesktopHost::back() {
    std::lock_guard lock(mutex_);
    if (ads_.video) return true;
    if (!ads_.interstitial && !ads_.wall) return false;
    ads_.interstitial = ads_.wall = false;
    ember::requestFrame();
    return true;
}

// Keeps the message for messages(), up to the same limit as the recorded calls, then acts on it. A
// message past the limit is still acted on, and the printing is done without holding mutex_.
void DesktopHost::onMessageBox(const std::string& title, const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        if (messages_.size() < kMaxRecordedCalls) messages_.push_back({title, text});
    }
    actOnMessage(title, text);
}

}  // namespace minehost
