#include "engine/jni/JavaServices.h"

#include <mutex>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/jni/JavaHost.h"
#include "engine/platform/MessageBox.h"

namespace ember {
namespace {

namespace js = java_services;

// Each missing method is reported once: a game plays dozens of effects.
void reportMissing(const JavaMethod& m) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert reports true only for a name not yet in the set, so later failures of that method
    // stay silent. The key is the name alone, without the signature.
    if (reported.insert(m.name).second)
        logFormat("ember: the host has no %s.%s%s; the call does nothing", js::kClass, m.name, m.signature);
}

bool callVoid(const JavaMethod& m, const JavaArgs& args = {}) {
    if (currentJavaHost()->callStaticVoid(js::kClass, m.name, m.signature, args)) return true;
    reportMissing(m);
    return false;
}

class JavaAudioBackend final : public AudioBackend {
public:
    // Each call is a JNI call of its own: the host's sound service takes them from any thread.
    bool takesCallsFromAnyThread() const override { return true; }
    unsigned playEffect(const std::string& fullPath, float volume) override {
        auto id = currentJavaHost()->callStaticInt(js::kClass, js::kPlayEffect.name, js::kPlayEffect.signature,
                                                   {fullPath, volume});
        if (!id) reportMissing(js::kPlayEffect);
        return id && *id > 0 ? static_cast<unsigned>(*id) : 0;
    }
    void stopEffect(unsigned id) override { callVoid(js::kStopEffect, {static_cast<int>(id)}); }
    void preloadEffect(const std::string& fullPath) override { callVoid(js::kPreloadEffect, {fullPath}); }
    // The volume was handed over with setMusicVolume.
    void playMusic(const std::string& fullPath, bool loop, float) override {
        callVoid(js::kPlayBackgroundMusic, {fullPath, loop});
    }
    void stopMusic() override { callVoid(js::kStopBackgroundMusic); }
    void setMusicVolume(float volume) override { callVoid(js::kSetBackgroundMusicVolume, {volume}); }
    void setEffectsVolume(float volume) override { callVoid(js::kSetEffectsVolume, {volume}); }
};

}  // namespace

void useJavaServices() {
    // The flag makes repeated calls harmless, also from several threads: a second call does not
    // replace the audio backend.
    static std::once_flag once;
    std::call_once(once, [] {
        setMessageBoxHandler([](const std::string& title, const std::string& text) {
            // Without the host's message box the message is still read in the log.
            if (!callVoid(js::kShowMessageBox, {title, text})) logLine("ember: message box: " + title + ": " + text);
        });
        AudioEngine::shared().setBackend(std::make_unique<JavaAudioBackend>());
    });
}

void endApplicationOnJavaSide() { callVoid(js::kEndApplication); }

}  // namespace ember
