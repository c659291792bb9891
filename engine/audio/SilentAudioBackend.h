// The audio backend used when no sound device is wanted or present: every call does nothing.
#pragma once
#include "engine/audio/AudioEngine.h"

namespace ember {

class SilentAudioBackend final : public AudioBackend {
public:
    void playEffect(const std::string&, float) override {}
    void preloadEffect(const std::string&) override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
};

}  // namespace ember
