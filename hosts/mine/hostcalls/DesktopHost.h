// The desktop and headless hosts' side of the Java host bridge: every host method of the host
// class answered in-process (through the engine's in-process JNI backend, looked up by class,
// name and signature like a JVM would), the placeholder advertisements and the simulated reward
// video they stand for, and the engine's Java side (message box with its command messages, the
// end of the application, sound). Every host call is recorded for scene dumps.
//
// All of it runs on the GL thread (the game's host calls, update(), taps, script lines).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "platform/InterfaceJNI.h"

namespace ember {
class InProcessHost;
class Node;
}  // namespace ember

namespace minehost {

struct HostConfig {
    bool offline = false;     // --offline: no network whatever the machine has
    bool googlePlay = true;   // --build play (true) or amazon (false)
    bool showAds = true;      // --no-ads clears it: nothing drawn, every call still answered
};

// What the placeholders show, read by the overlay.
struct AdState {
    bool banner = false;
    bool rectangle = false;
    bool interstitial = false;
    float interstitialLeft = 0;  // seconds until it closes by itself
    bool wall = false;
    // The simulated reward video, in a device's order: a video is in stock (isZaiko 1);
    // showMovieAd plays it and uses the stock up; when it ends the reward waits (isMovieShow 1)
    // until setMovieAdShowOFF collects it, and the next video is in stock a few seconds later.
    bool videoInStock = true;
    float videoReloadLeft = 0;   // seconds until the next video is in stock
    bool video = false;
    float videoLeft = 0;         // seconds of the simulated video still to run
    bool videoWatched = false;   // watched, reward not yet collected
};

struct HostMessage {
    std::string title, text;
};

class DesktopHost {
public:
    static constexpr int kBannerHeight = 120;          // design units, what getDensity answers
    static constexpr float kInterstitialSeconds = 4;   // closes by itself after this
    static constexpr float kVideoSeconds = 5;          // length of the simulated reward video
    static constexpr float kVideoReloadSeconds = 3;    // from a video's end to the next in stock
    static constexpr size_t kMaxRecordedCalls = 100000;

    static DesktopHost& shared();

    // Answers every host method and the engine's Java side from now on (replacing the game's
    // current Java host). Clears the records, the ad state and the end.
    void install(const HostConfig& config);
    const HostConfig& config() const { return config_; }

    // A script's `host NAME VALUE`: an int answer for NAME from now on; "missing" makes the
    // method absent (its lookup fails), "default" restores the host's own answer. False, with a
    // reason, for an unknown name or a value that is not one of these.
    // isMovieShow is the video's state rather than a fixed answer: 1 a watched video's reward
    // waits (and setMovieAdShowOFF collects it, as on a device), 0 none waits.
    bool overrideHostAnswer(const std::string& name, const std::string& value, std::string* error = nullptr);
    // Whether overrideHostAnswer would take NAME and VALUE (scripts are checked before they run).
    static bool checkOverride(const std::string& name, const std::string& value, std::string* error = nullptr);

    // Every host method called, by name, in order (the dump's host_calls).
    std::vector<std::string> hostCalls() const;
    // Every message box, title and text (the dump's messages).
    std::vector<HostMessage> messages() const;
    AdState adState() const;

    // Advances the interstitial's and the video's clocks; a video that ends reports its reward.
    void update(float dt);
    // Seconds until update() next changes something: the interstitial closing, the video's
    // countdown showing its next second or ending, the next video coming in stock; -1 for none.
    float nextDueIn() const;
    // A tap in design units while an ad covers the game: closes the interstitial, or the ad wall
    // when it hits its close box. True when the host took the tap (it covers the game).
    bool tap(ember::Vec2 designPoint);
    // The back key while an ad covers the game: it closes the interstitial and the ad wall, as a
    // phone's back key closes an ad, but never skips the reward video. True when an ad covers
    // the game (the key goes no further).
    bool back();
    // Where the ad wall's close box is (design units).
    static ember::Rect wallCloseBox();

    // The Java side's message box: records, and acts on "command" messages.
    void onMessageBox(const std::string& title, const std::string& text);
    // What plays the Java side's sound calls (the window's mixer); null: nothing is heard. It may
    // come after the game has started: it takes over the looping music playing, the effects
    // volume and the effects preloaded so far.
    void setSound(std::unique_ptr<ember::AudioBackend> sound);
    // The desktop's music switch (a phone has its volume keys): off, the game's music is not
    // heard, whatever it plays; on again, the looping music it plays now is heard again. The
    // game's own calls and records are the same either way; effects are not touched.
    void setMusicOn(bool on);
    bool musicOn();
    // The library has told the Java side that the application ended.
    bool applicationEnded() const;

private:
    DesktopHost() = default;
    void defineAll();
    void defineServices();
    void defineInt(const HostMethod& m, int (DesktopHost::*answer)());
    void defineVoid(const HostMethod& m, void (DesktopHost::*effect)());
    void record(const std::string& name);
    bool online();

    int answerNet();
    int answerBuild();
    int answerDensity();
    int answerAdResponse();
    int answerZaiko();
    int answerMovieShow();
    void bannerHide();
    void bannerShow();
    void rectHide();
    void rectShow();
    void interstitialShow();
    void wallShow();
    void videoStart();
    void videoCollected();

    mutable std::mutex mutex_;
    HostConfig config_;
    std::shared_ptr<ember::InProcessHost> table_;
    std::vector<std::pair<std::string, int>> overrides_;
    std::vector<std::string> calls_;
    std::vector<HostMessage> messages_;
    AdState ads_;
    bool ended_ = false;
    std::mutex soundMutex_;  // the sound calls come on the GL thread, the entries on any
    std::unique_ptr<ember::AudioBackend> sound_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    bool musicOn_ = true;
    std::string loopingMusic_;              // playing now; empty: none (music played once is not taken over)
    std::vector<std::string> preloaded_;    // once each
};

// Nodes that draw the placeholder advertisements over the game. The host draws it after the
// running scene every frame (visit with the identity transform); it follows DesktopHost's state.
ember::Node* hostOverlay();

}  // namespace minehost
