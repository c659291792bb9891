#include "engine/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace ember {

namespace {

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// ALSA's library prints its own account of a missing device to stderr, a dozen lines before SDL
// reports the one failure we log. Once SDL has loaded it (its audio subsystem started), its
// handler is replaced by a silent one, through the copy SDL loaded: nothing new is linked or
// loaded, and nothing is done where SDL plays through another system.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaChatter() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(quietAlsa);
    dlclose(alsa);
}

}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logFormat("ember: no sound: %s", SDL_GetError());
        return std::make_unique<SilentAudioBackend>();
    }
    silenceAlsaChatter();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logFormat("ember: no sound: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioBackend>();
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<AudioBackend>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& fullPath) {
    auto it = effects_.find(fullPath);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = fullPath.empty() ? nullptr : Mix_LoadWAV(fullPath.c_str());
    if (!chunk) logFormat("ember: sound effect %s cannot be loaded: %s", fullPath.c_str(), Mix_GetError());
    effects_.emplace(fullPath, chunk);
    return chunk;
}

unsigned SdlMixerAudio::playEffect(const std::string& fullPath, float volume) {
    Mix_Chunk* chunk = effect(fullPath);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(channel, mixerVolume(volume));
    return static_cast<unsigned>(channel) + 1;  // the channel, counted from 1
}

void SdlMixerAudio::stopEffect(unsigned id) {
    if (id > 0) Mix_HaltChannel(static_cast<int>(id - 1));
}

void SdlMixerAudio::preloadEffect(const std::string& fullPath) { effect(fullPath); }

void SdlMixerAudio::playMusic(const std::string& fullPath, bool loop, float volume) {
    Mix_HaltMusic();
    if (!music_ || musicPath_ != fullPath) {
        if (music_) Mix_FreeMusic(music_);
        music_ = fullPath.empty() ? nullptr : Mix_LoadMUS(fullPath.c_str());
        musicPath_ = fullPath;
        if (!music_) {
            logFormat("ember: music %s cannot be loaded: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(volume));
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::stopMusic() { Mix_HaltMusic(); }

void SdlMixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

}  // namespace ember
