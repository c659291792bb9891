#include "engine/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace ember {

namespace {

// Maps 0..1 to the mixer's 0..128, rounded: 0.3 gives 38.4 and so 38. Values outside the range are
// clamped.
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

// SDL2_mixer is loaded when sound is opened, not with the program: it and what it brings (a MIDI
// synthesizer with its audio servers' and the desktop's libraries) take some 9 ms to load, which
// came before the window's first picture. The library's name is the soname Debian installs.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#define EMBER_MIXER_FUNCTIONS(X)                                                                              \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_HaltChannel)      \
    X(Mix_HaltMusic) X(Mix_FreeMusic) X(Mix_FreeChunk) X(Mix_LoadWAV) X(Mix_LoadMUS) X(Mix_PlayChannel)        \
    X(Mix_Volume) X(Mix_VolumeMusic) X(Mix_PlayMusic)

struct MixerFunctions {
#define EMBER_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    EMBER_MIXER_FUNCTIONS(EMBER_MIXER_POINTER)
#undef EMBER_MIXER_POINTER
};

MixerFunctions g_mixer;  // filled once, by the first create() that finds the library
const MixerFunctions& mix() { return g_mixer; }

// False, with one log line, when the library or one of its functions is not there.
bool loadMixer() {
    static bool loaded = false;
    if (loaded) return true;
    void* library = SDL_LoadObject(kMixerLibrary);
    if (!library) {
        logFormat("ember: no sound: %s cannot be loaded: %s", kMixerLibrary, SDL_GetError());
        return false;
    }
    MixerFunctions found;
#define EMBER_MIXER_LOAD(name)                                                                     \
    found.name = reinterpret_cast<decltype(found.name)>(SDL_LoadFunction(library, #name));          \
    if (!found.name) {                                                                             \
        logFormat("ember: no sound: %s has no %s", kMixerLibrary, #name);                          \
        SDL_UnloadObject(library);                                                                 \
        return false;                                                                              \
    }
    EMBER_MIXER_FUNCTIONS(EMBER_MIXER_LOAD)
#undef EMBER_MIXER_LOAD
    g_mixer = found;  // the library stays loaded for the process
    loaded = true;
    return true;
}

}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudio::create() {
    if (!loadMixer()) return std::make_unique<SilentAudioBackend>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logFormat("ember: no sound: %s", SDL_GetError());
        return std::make_unique<SilentAudioBackend>();
    }
    silenceAlsaChatter();
    mix().Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logFormat("ember: no sound: %s", Mix_GetError());
        mix().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioBackend>();
    }
    mix().Mix_AllocateChannels(16);
    return std::unique_ptr<AudioBackend>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    mix().Mix_HaltChannel(-1);
    mix().Mix_HaltMusic();
    if (music_) mix().Mix_FreeMusic(music_);
    for (auto& [path, chunk] : effects_)
        if (chunk) mix().Mix_FreeChunk(chunk);
    mix().Mix_CloseAudio();
    mix().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& fullPath) {
    auto it = effects_.find(fullPath);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = fullPath.empty() ? nullptr : mix().Mix_LoadWAV(fullPath.c_str());
    if (!chunk) logFormat("ember: sound effect %s cannot be loaded: %s", fullPath.c_str(), Mix_GetError());
    effects_.emplace(fullPath, chunk);
    return chunk;
}

unsigned SdlMixerAudio::playEffect(const std::string& fullPath, float volume) {
    Mix_Chunk* chunk = effect(fullPath);
    if (!chunk) return 0;
    int channel = mix().Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    mix().Mix_Volume(channel, mixerVolume(volume));
    return static_cast<unsigned>(channel) + 1;  // the channel, counted from 1
}

void SdlMixerAudio::stopEffect(unsigned id) {
    if (id > 0) mix().Mix_HaltChannel(static_cast<int>(id - 1));
}

void SdlMixerAudio::preloadEffect(const std::string& fullPath) { effect(fullPath); }

void SdlMixerAudio::playMusic(const std::string& fullPath, bool loop, float volume) {
    mix().Mix_HaltMusic();
    if (!music_ || musicPath_ != fullPath) {
        if (music_) mix().Mix_FreeMusic(music_);
        music_ = fullPath.empty() ? nullptr : mix().Mix_LoadMUS(fullPath.c_str());
        musicPath_ = fullPath;
        if (!music_) {
            logFormat("ember: music %s cannot be loaded: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
    }
    mix().Mix_VolumeMusic(mixerVolume(volume));
    mix().Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::stopMusic() { mix().Mix_HaltMusic(); }

void SdlMixerAudio::setMusicVolume(float volume) { mix().Mix_VolumeMusic(mixerVolume(volume)); }

}  // namespace ember
