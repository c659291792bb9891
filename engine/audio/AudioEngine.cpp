// The audio engine: records every call for dumps and tests and forwards it to the backend.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace {

float clampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// Backends get a full path; a name found nowhere is passed on as given so the backend can say so.
std::string resolve(const std::string& file) {
    std::string full = FileUtils::shared().fullPathForFilename(file);
    return full.empty() ? file : full;
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine instance;
    return instance;
}

template <class Call>
void AudioEngine::onBackend(const std::shared_ptr<AudioBackend>& backend, Call&& call) {
    if (!backend) return;
    if (backend->takesCallsFromAnyThread()) {
        call(*backend);
        return;
    }
    std::lock_guard serial(serialMutex_);
    call(*backend);
}

// Each entry records under mutex_ and takes a reference to the installed backend, then calls it
// with mutex_ released: the reference keeps a backend swapped meanwhile alive until the call is
// done, and no thread waits on this engine while a backend call takes its time.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    std::shared_ptr<AudioBackend> installed(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>());
    float music, effects;
    std::vector<std::string> preloads;
    std::string looping;
    {
        std::lock_guard lock(mutex_);
        backend_ = installed;
        music = musicVolume_;
        effects = effectsVolume_;
        preloads = preloadedFull_;
        looping = loopingMusic_;
    }
    onBackend(installed, [&](AudioBackend& b) {
        b.setMusicVolume(music);
        b.setEffectsVolume(effects);
        for (const auto& full : preloads) b.preloadEffect(full);
        if (!looping.empty()) b.playMusic(resolve(looping), true, music);
    });
}

unsigned AudioEngine::playEffect(const std::string& file) {
    std::shared_ptr<AudioBackend> backend;
    float volume;
    {
        std::lock_guard lock(mutex_);
        played_.push_back(file);
        backend = backend_;
        volume = effectsVolume_;
    }
    unsigned id = 0;
    const std::string full = resolve(file);
    onBackend(backend, [&](AudioBackend& b) { id = b.playEffect(full, volume); });
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (id == 0) return;
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard lock(mutex_);
        backend = backend_;
    }
    onBackend(backend, [&](AudioBackend& b) { b.stopEffect(id); });
}

void AudioEngine::preloadEffect(const std::string& file) {
    const std::string full = resolve(file);
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard lock(mutex_);
        preloaded_.push_back(file);
        if (std::find(preloadedFull_.begin(), preloadedFull_.end(), full) == preloadedFull_.end())
            preloadedFull_.push_back(full);
        backend = backend_;
    }
    onBackend(backend, [&](AudioBackend& b) { b.preloadEffect(full); });
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::shared_ptr<AudioBackend> backend;
    float volume;
    {
        std::lock_guard lock(mutex_);
        played_.push_back(file);
        // Music played once is not taken over by a later backend: its end is not known here.
        loopingMusic_ = loop ? file : std::string();
        backend = backend_;
        volume = musicVolume_;
    }
    const std::string full = resolve(file);
    onBackend(backend, [&](AudioBackend& b) { b.playMusic(full, loop, volume); });
}

void AudioEngine::stopBackgroundMusic() {
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard lock(mutex_);
        loopingMusic_.clear();
        backend = backend_;
    }
    onBackend(backend, [](AudioBackend& b) { b.stopMusic(); });
}

void AudioEngine::setVolume(float AudioEngine::*field, void (AudioBackend::*apply)(float), float volume) {
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard lock(mutex_);
        this->*field = clampVolume(volume);
        volume = this->*field;
        backend = backend_;
    }
    onBackend(backend, [apply, volume](AudioBackend& b) { (b.*apply)(volume); });
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    setVolume(&AudioEngine::musicVolume_, &AudioBackend::setMusicVolume, volume);
}

void AudioEngine::setEffectsVolume(float volume) {
    setVolume(&AudioEngine::effectsVolume_, &AudioBackend::setEffectsVolume, volume);
}

float AudioEngine::backgroundMusicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

float AudioEngine::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

std::vector<std::string> AudioEngine::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<std::string> AudioEngine::preloaded() const {
    std::lock_guard lock(mutex_);
    return preloaded_;
}

void AudioEngine::clearRecord() {
    std::lock_guard lock(mutex_);
    played_.clear();
    preloaded_.clear();
}

}  // namespace ember
