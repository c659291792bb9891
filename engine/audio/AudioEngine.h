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

    void setBackend(std::unique_ptr<AudioBackend> backend);  // null restores the silent one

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
    mutable std::mutex mutex_;
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    std::vector<std::string> played_, preloaded_;
};

}  // namespace ember
