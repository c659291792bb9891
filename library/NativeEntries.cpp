// The native entries the Java host calls on its class jp.vellumo.android.mine.Tolvarin, and the
// library-load entry. They run on whatever thread the host uses and touch only the key-value
// store (thread-safe), the audio engine (thread-safe) and the notification centre. The centre
// calls its observers on the posting thread, and those are the game's screens, so the close
// notifications are posted on the GL thread (a host event) once the game runs. Their JNI
// arguments are not used.
#include <jni.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/jni/JavaServices.h"
#include "engine/jni/JniHost.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/store/KeyValueStore.h"
#include "library/HostEvents.h"
#include "library/RendererInit.h"
#include "platform/InterfaceJNI.h"
#include "settings/Init.h"


namespace {
// Before the game starts no screen observes anything: posted at once.
void postNotification(const char* name) {
    if (!mine::gameStarted()) {
        ember::NotificationCenter::shared().postNotification(name);
        return;
    }
    mine::postHostEvent([name] { ember::NotificationCenter::shared().postNotification(name); });
}
}  // namespace

#define MINE_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jp_vellumo_android_mine_Tolvarin_##name(JNIEnv*, jclass)

// Library load: hands the VM to the engine's JNI support; message box and sound go to the
// engine's Java side from here on.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    ember::setJavaVM(vm, InterfaceJNI::kHostClass);
    ember::useJavaServices();
    return JNI_VERSION_1_4;
}

MINE_ENTRY(jint, nativeAdRatio) { return Init::getAdRatio(); }
MINE_ENTRY(jint, nativeAdRatio3) { return Init::getAd3Ratio(); }
MINE_ENTRY(jint, nativeAdRatio4) { return Init::getAd4Ratio(); }
MINE_ENTRY(jint, nativeAdRatio5) { return Init::getAd5Ratio(); }
MINE_ENTRY(jint, nativeAdRatio7) { return Init::getAd7Ratio(); }
MINE_ENTRY(jint, nativeAdRatio8) { return Init::getAd8Ratio(); }

// 0..99 from an unsigned 32-bit random number.
MINE_ENTRY(jint, nativeAdRandom) { return static_cast<jint>(ember::randomU32() % 100u); }

MINE_ENTRY(jint, nativeGetHiScore) { return ember::KeyValueStore::shared().getIntegerForKey("HighScore", 0); }
MINE_ENTRY(jint, nativeGetHiStage) { return ember::KeyValueStore::shared().getIntegerForKey("HighStage", 0); }

MINE_ENTRY(jint, nativeSetGreeCnt) {
    Init::setGreeRewardCnt();
    return 1;
}

MINE_ENTRY(jint, nativePlayBgm) {
    ember::AudioEngine::shared().playBackgroundMusic("seisen.mp3", true);
    return 1;
}

// Heard whatever the sound switch says: the host plays it for its own buttons.
MINE_ENTRY(void, nativePushSE) { ember::AudioEngine::shared().playEffect(Init::kButtonSound); }
MINE_ENTRY(void, nativePushSERank) { ember::AudioEngine::shared().playEffect(Init::kButtonSound); }

MINE_ENTRY(void, nativeCloseWebView) { postNotification("Close"); }

MINE_ENTRY(void, nativeCloseWebViewRank) {
    ember::logInfo("--- CLOSEオブザーバー呼び出し1");
    postNotification("CloseRank");
    ember::logInfo("--- CLOSEオブザーバー呼び出し2");
}
