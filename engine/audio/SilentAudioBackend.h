// The audio backend used when no sound device is wanted or present: every call does nothing.
#pragma once
#include "engine/audio/AudioEngine.h"

namespace ember {

class SilentAudioBackend final : public AudioBackend {
public:
    unsigned playEffect(const std::string&, float) override { return 0; }
    void preloadEffect(const std::string&) override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
};

}  // namespace ember
