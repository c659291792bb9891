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

// Every entry holds the lock across the backend call, so a backend swapped from another thread is
// never used after it was destroyed.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    std::lock_guard lock(mutex_);
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file) {
    std::lock_guard lock(mutex_);
    played_.push_back(file);
    return backend_ ? backend_->playEffect(resolve(file), effectsVolume_) : 0;
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard lock(mutex_);
    if (backend_ && id != 0) backend_->stopEffect(id);
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::lock_guard lock(mutex_);
    preloaded_.push_back(file);
    if (backend_) backend_->preloadEffect(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::lock_guard lock(mutex_);
    played_.push_back(file);
    if (backend_) backend_->playMusic(resolve(file), loop, musicVolume_);
}

void AudioEngine::stopBackgroundMusic() {
    std::lock_guard lock(mutex_);
    if (backend_) backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = clampVolume(volume);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = clampVolume(volume);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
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
