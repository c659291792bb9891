// Sound through SDL2_mixer: effects played once on a free channel, a cache of loaded effects
// (preloading fills it), one looping background music, and the music volume.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ember {

class SdlMixerAudio final : public AudioBackend {
public:
    // Opens the audio device. With none (or when the mixer fails) logs one line and returns a
    // silent backend instead, so the audio engine keeps recording calls as always.
    static std::unique_ptr<AudioBackend> create();
    ~SdlMixerAudio() override;

    unsigned playEffect(const std::string& fullPath, float volume) override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;


private:
    SdlMixerAudio() = default;
    Mix_Chunk* effect(const std::string& fullPath);

    std::map<std::string, Mix_Chunk*> effects_;  // a failed load is kept as null: logged once
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

}  // namespace ember
