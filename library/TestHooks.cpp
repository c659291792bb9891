/*
 * Reads three Java system properties through JNI and passes each usable value on to the random
 * source, the GL view or the ad service. The two numbers must parse to their last character; a
 * rejected one is only logged, and the remaining properties are still read. A property that is not
 * set leaves its setting untouched.
 */
#include "library/TestHooks.h"

#include <jni.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/gl/GlView.h"
#include "engine/jni/JniHost.h"
#include "settings/AdRatioService.h"

namespace mine {
namespace {

// System.getProperty(name), or nothing (no VM, property not set, empty).
std::optional<std::string> property(JNIEnv* env, const char* name) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID get = system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    std::optional<std::string> out;
    if (get) {
        jstring key = env->NewStringUTF(name);
        auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
        if (!env->ExceptionCheck() && value) {
            if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
                // An empty value counts as not set, so the parsers below never see an empty
                // string.
                if (*chars) out = chars;
                env->ReleaseStringUTFChars(value, chars);
            }
        }
        if (value) env->DeleteLocalRef(value);
        env->DeleteLocalRef(key);
    }
    // A failed lookup or a throwing getProperty leaves an exception pending, and the next
    // property's FindClass must not run with one.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (system) env->DeleteLocalRef(system);
    if (out) ember::logInfoFormat("mine: test hook %s=%s", name, out->c_str());
    return out;
}

void ignored(const char* name, const char* value) {
    ember::logFormat("mine: test hook %s=%s is not a value it takes; ignored", name, value);
}

}  // namespace

void applyTestHooks() {
    if (!ember::javaVM()) return;
    JNIEnv* env = ember::attachedEnv();
    if (!env) return;
    if (const auto seedText = property(env, "mine.test.seed")) {
        const char* v = seedText->c_str();
        char* end = nullptr;
        // strtoull sets errno on overflow but never resets it, so an older error would reject a
        // good seed.
        errno = 0;
        const unsigned long long seed = std::strtoull(v, &end, 10);
        // strtoull accepts a minus sign and wraps, so "-1" would become 18446744073709551615;
        // "12x" fails because end stops at the x.
        if (errno == 0 && end && *end == '\0' && *v != '-')
            ember::seedRandom(seed);
        else
            ignored("mine.test.seed", v);
    }
    if (const auto secondsText = property(env, "mine.test.frameSeconds")) {
        const char* v = secondsText->c_str();
        char* end = nullptr;
        const double seconds = std::strtod(v, &end);
        // strtod also reads "inf" and "nan", which isfinite turns away.
        if (end && *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= ember::GlView::kMaxFrameSeconds)
            ember::GlView::shared().setFixedFrameTime(static_cast<float>(seconds));
        else
            ignored("mine.test.frameSeconds", v);
    }
    if (const auto server = property(env, "mine.test.adServer")) adratio::setServerBase(*server);
}

}  // namespace mine
