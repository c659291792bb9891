// The device's language from the host. A phone sets no LANG or LC_* for an app, so the host hands
// over its locale's tag (Locale.getDefault().toLanguageTag(): "ja-JP", "en-US", …) before the
// first nativeInit; the texts are Japanese for any "ja" tag and English for every other. Without
// the call the environment decides (LC_ALL, LC_MESSAGES, LANG), as on the desktop.
#include <jni.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

// Any thread; the texts read the language at each lookup, so a later call shows at the next screen.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetLanguage(JNIEnv* env, jclass, jstring tag) {
    if (!env || !tag) {
        ember::logLine("mine: nativeSetLanguage was given no language tag; the environment decides");
        return;
    }
    const char* chars = env->GetStringUTFChars(tag, nullptr);
    if (!chars) return;
    const std::string text = chars;
    env->ReleaseStringUTFChars(tag, chars);
    // An empty tag goes back to the environment.
    ember::Device::setLanguage(text);
    ember::logFormat("mine: the device language is \"%s\" (the host's tag \"%s\")", ember::Device::language().c_str(),
                     text.c_str());
}
