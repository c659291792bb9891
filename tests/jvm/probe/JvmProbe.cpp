// Test-only native helpers for the JVM test. Linked against the game library (libmine.so), so
// the bridge, the store and the audio engine are the game's own instances.
#include <jni.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/gl/GlView.h"
#include "engine/platform/Device.h"
#include "engine/jni/JavaHost.h"
#include "engine/jni/JniHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/GScene.h"
#include "platform/InterfaceJNI.h"
#include "settings/AdRatioService.h"
#include "settings/Init.h"

// Lets Java test code drive the native game in its own process and read back what happened. Calls
// out to the Java host go through one runner, which picks the thread and turns a leftover Java
// exception into a failure result. Other entries reach straight into the shared store, audio
// engine and director, or look at the running scene. Two pieces of state outlive a call: the
// writer thread, which is started and later joined, and the list of frame times, which a scheduled
// callback fills and a take empties.
#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jp_vellumo_android_mine_JvmProbe_##name

// The test's own load step: a Java host under test has no launch that would open the store, so
// the probe opens the file MINE_STORE_PATH names as soon as it is loaded (right after the game
// library, before any native entry runs).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    // With the variable unset or empty, nothing is opened here.
    if (const char* store = std::getenv("MINE_STORE_PATH"); store && *store)
        ember::KeyValueStore::shared().open(store);
    // The VM refuses to load the library if this is not a JNI version it knows.
    return JNI_VERSION_1_4;
}

namespace {

// Stands in for a result when a call left an exception behind, so it is told apart from the 0 that
// callHostInt gives when no value came back.
constexpr int kExceptionLeftPending = -12345;

// Copies the characters so the JNI buffer can be released at once. The string then needs no
// JNIEnv, so it may be used on another thread. The reference passed in must not be null.
std::string text(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Runs fn on this thread or on a fresh native thread; then checks, on the thread that ran it,
// that no Java exception was left pending.
template <class Fn>
void run(bool onNativeThread, bool& leftPending, Fn fn) {
    // Pending exceptions belong to a thread, so the check has to run in the same body as fn; the
    // caller's thread would not see one raised on the fresh thread. Having no environment counts
    // as a failure too.
    auto body = [&] {
        fn();
        JNIEnv* env = ember::attachedEnv();
        leftPending = !env || env->ExceptionCheck();
    };
    // Joining at once keeps the captured references valid and makes the results visible to the
    // caller. As fn may run on another thread, it must not use the caller's JNIEnv.
    if (onNativeThread)
        std::thread(body).join();
    else
        body();
}

// Must be joined before another writer is started or the process exits, because std::thread
// terminates the program when a joinable thread is overwritten or destroyed.
std::thread g_writer;

// The scheduler's dt of every frame since the last take (the clock's own scheduler target).
const int g_frameClock = 0;
std::vector<float> g_frameTimes;

// The play screen among the running scene's layers, or null.
GScene* playScreen() {
    // Looks at direct children only and takes the first match.
    ember::Scene* scene = ember::Director::shared().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* screen = dynamic_cast<GScene*>(child.get())) return screen;
    return nullptr;
}

}  // namespace

// Only calls with a result add an entry, so the array holds six values in call order.
PROBE(jintArray, callEveryHostCall)(JNIEnv* env, jclass, jboolean onNativeThread) {
    std::vector<jint> r;
    bool leftPending = false;
    run(onNativeThread, leftPending, [&] {
        r.push_back(InterfaceJNI::isNetConnected());
        r.push_back(InterfaceJNI::isAndroidPackageName());
        r.push_back(InterfaceJNI::getDensity());
        r.push_back(InterfaceJNI::isAdResponse());
        InterfaceJNI::imobileAdHidden();
        InterfaceJNI::imobileAdReDisp();
        InterfaceJNI::imobileAdRectHidden();
        InterfaceJNI::imobileAdRectReDisp();
        InterfaceJNI::imobileInterSMenuAdDisp();
        InterfaceJNI::imobileWallAdDisp();
        r.push_back(InterfaceJNI::isZaiko());
        InterfaceJNI::showMovieAd();
        r.push_back(InterfaceJNI::isMovieShow());
        InterfaceJNI::setMovieAdShowOFF();
    });
    // The check comes after the last call and cannot tell which one threw, so all entries are
    // overwritten while the length stays six.
    if (leftPending) r.assign(r.size(), kExceptionLeftPending);
    jintArray out = env->NewIntArray(static_cast<jsize>(r.size()));
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(r.size()), r.data());
    return out;
}

PROBE(jint, callHostInt)(JNIEnv* env, jclass, jstring name, jstring sig, jboolean onNativeThread) {
    std::string n = text(env, name), s = text(env, sig);
    int value = 0;
    bool leftPending = false;
    run(onNativeThread, leftPending, [&] {
        value = ember::currentJavaHost()->callStaticInt(InterfaceJNI::kHostClass, n.c_str(), s.c_str()).value_or(0);
    });
    return leftPending ? kExceptionLeftPending : value;
}

// True needs both: the call was reached and no exception stayed pending.
PROBE(jboolean, callHostVoid)(JNIEnv* env, jclass, jstring name, jstring sig, jboolean onNativeThread) {
    std::string n = text(env, name), s = text(env, sig);
    bool reached = false, leftPending = false;
    run(onNativeThread, leftPending, [&] {
        reached = ember::currentJavaHost()->callStaticVoid(InterfaceJNI::kHostClass, n.c_str(), s.c_str());
    });
    return reached && !leftPending;
}

PROBE(void, hideRectangleAd)(JNIEnv*, jclass) { Init::setAdRectHidden(); }

PROBE(void, storeSetInt)(JNIEnv* env, jclass, jstring key, jint value) {
    auto& store = ember::KeyValueStore::shared();
    store.setIntegerForKey(text(env, key), value);
    store.flush();
}

PROBE(jint, storeGetInt)(JNIEnv* env, jclass, jstring key, jint absent) {
    return ember::KeyValueStore::shared().getIntegerForKey(text(env, key), absent);
}

PROBE(jboolean, storeHasKey)(JNIEnv* env, jclass, jstring key) {
    return ember::KeyValueStore::shared().hasKey(text(env, key));
}

PROBE(void, startGameWriter)(JNIEnv* env, jclass, jstring prefix, jint count) {
    std::string p = text(env, prefix);
    // The prefix and count are captured by value because the thread outlives this call. Prefix "k"
    // with count 3 stores k0=0, k1=1 and k2=2, and sets the ratios 1000, 1001 and 1002.
    g_writer = std::thread([p, count] {
        auto& store = ember::KeyValueStore::shared();
        for (int i = 0; i < count; ++i) {
            store.setIntegerForKey(p + std::to_string(i), i);
            store.flush();
            Init::setAdRatio(1000 + i);  // what the host's ratio reads race with
        }
    });
}

PROBE(void, joinGameWriter)(JNIEnv*, jclass) {
    // Does nothing if no writer was started or it was already joined.
    if (g_writer.joinable()) g_writer.join();
}

PROBE(jobjectArray, playedSounds)(JNIEnv* env, jclass) {
    std::vector<std::string> played = ember::AudioEngine::shared().played();
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(played.size()), stringClass, nullptr);
    for (size_t i = 0; i < played.size(); ++i) {
        jstring s = env->NewStringUTF(played[i].c_str());
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        // Local references otherwise last until the native method returns, so a long list could
        // fill the reference table.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

PROBE(void, setAdServer)(JNIEnv* env, jclass, jstring base) { adratio::setServerBase(text(env, base)); }

PROBE(jlong, directorFrames)(JNIEnv*, jclass) { return static_cast<jlong>(ember::Director::shared().getTotalFrames()); }

PROBE(void, startFrameClock)(JNIEnv*, jclass) {
    g_frameTimes.clear();
    // The address of g_frameClock identifies the target; its value is not used.
    ember::Director::shared().getScheduler().schedule([](float dt) { g_frameTimes.push_back(dt); }, &g_frameClock, 0,
                                                      ember::kRepeatForever, 0, false, "jvm-probe-frame-clock");
}

// Copies the times out before clearing, so each is handed over once; with no new frames the array
// is empty.
PROBE(jfloatArray, takeFrameTimes)(JNIEnv* env, jclass) {
    jfloatArray out = env->NewFloatArray(static_cast<jsize>(g_frameTimes.size()));
    env->SetFloatArrayRegion(out, 0, static_cast<jsize>(g_frameTimes.size()), g_frameTimes.data());
    g_frameTimes.clear();
    return out;
}

// Names the screen by the scene's first child; the result is empty when there is no scene or it
// has no children.
PROBE(jstring, runningScreen)(JNIEnv* env, jclass) {
    ember::Scene* scene = ember::Director::shared().getRunningScene();
    std::string name;
    if (scene && !scene->getChildren().empty()) name = scene->getChildren().front()->className();
    return env->NewStringUTF(name.c_str());
}

PROBE(jint, openedPanels)(JNIEnv*, jclass) {
    GScene* screen = playScreen();
    // -1 means there is no play screen, while 0 means one with no opened panel.
    if (!screen) return -1;
    jint opened = 0;
    for (const auto& panel : screen->m_panels)
        if (panel && panel->getTag() == 2) ++opened;
    return opened;
}

PROBE(jboolean, playScreenTouching)(JNIEnv*, jclass) {
    GScene* screen = playScreen();
    // False also when no play screen is running.
    return screen && screen->m_touching;
}

PROBE(void, setLanguage)(JNIEnv* env, jclass, jstring lang) { ember::Device::setLanguage(text(env, lang)); }

// A negative seed wraps to a large unsigned one: -1 becomes 18446744073709551615.
PROBE(void, seedRandom)(JNIEnv*, jclass, jlong seed) { ember::seedRandom(static_cast<uint64_t>(seed)); }

PROBE(void, setFixedFrameTime)(JNIEnv*, jclass, jfloat seconds) { ember::GlView::shared().setFixedFrameTime(seconds); }

PROBE(void, sendCommand)(JNIEnv* env, jclass, jstring verb, jstring argument) {
    InterfaceJNI::sendCommand(text(env, verb), text(env, argument));
}

PROBE(void, endDirector)(JNIEnv*, jclass) { ember::Director::shared().end(); }

PROBE(jobjectArray, hostMethodTable)(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    const jsize n = static_cast<jsize>(std::size(host_methods::kAll));
    jobjectArray out = env->NewObjectArray(n, stringClass, nullptr);
    for (jsize i = 0; i < n; ++i) {
        const HostMethod& m = host_methods::kAll[i];
        jstring s = env->NewStringUTF((std::string(m.name) + " " + m.signature).c_str());
        env->SetObjectArrayElement(out, i, s);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}
