// The audio engine: one-shot sound effects, preloading, looping background music, two volumes.
// Every call is recorded (scene dumps and tests read the record); a backend makes the sound.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ember {

// What actually plays sound. The default backend is silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True for a backend whose calls may come from several threads at once (one that hands them
    // to the Java host, whose sound service is its own): the engine then calls it holding no lock
    // of its own, so a host's sound method that blocks never keeps another thread's sound
    // waiting. Other backends are called one call at a time.
    virtual bool takesCallsFromAnyThread() const { return false; }
    // An id for stopEffect (0: none).
    virtual unsigned playEffect(const std::string& fullPath, float volume) = 0;
    virtual void stopEffect(unsigned) {}
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float) {}
};

class AudioEngine {
public:
    static AudioEngine& shared();

    // Null restores the silent one. A new backend takes over the looping music still playing
    // and the effects preloaded so far, so a host may open its sound device after the game
    // has started (after the first frame is on screen).
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // An id that stops the effect while it plays (0 when the backend gave none).
    unsigned playEffect(const std::string& file);
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float backgroundMusicVolume() const;
    float effectsVolume() const;

    // File names (as the game gave them) of every effect and music started, in order.
    std::vector<std::string> played() const;
    std::vector<std::string> preloaded() const;
    void clearRecord();

private:
    // Runs call(backend) on the backend now installed, outside mutex_ (see AudioBackend).
    template <class Call>
    void onBackend(const std::shared_ptr<AudioBackend>& backend, Call&& call);
    // Keeps the volume (held to 0..1) in `field` and hands it to the backend with `apply`.
    void setVolume(float AudioEngine::*field, void (AudioBackend::*apply)(float), float volume);

    mutable std::mutex mutex_;      // the record, the volumes and which backend is installed
    std::mutex serialMutex_;        // one call at a time into a backend that needs it
    std::shared_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    std::vector<std::string> played_, preloaded_;
    std::string loopingMusic_;  // the looping music playing now, as given; empty: none
    std::vector<std::string> preloadedFull_;  // full paths, once each
};

}  // namespace ember
