// The library's natives as the hosts call them: the engine renderer's entries (the GL thread's
// whole conversation with the game) and the engine's Java side. A host makes its GL context
// current first, then calls these exactly as a phone's Java host would; the JNI arguments are
// not used by the library, so an in-process host passes none.
#pragma once
#include <jni.h>

#include <string>

#include "engine/base/Geometry.h"
#include "library/FrameDamageEntry.h"
#include "library/HostFolders.h"

extern "C" {
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeInit(JNIEnv*, jobject, jint, jint);
JNIEXPORT jboolean JNICALL Java_ember_lib_EmberRenderer_nativeRender(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeSetDrawEveryFrame(JNIEnv*, jobject, jboolean);
JNIEXPORT jint JNICALL Java_ember_lib_EmberRenderer_nativeNextFrameIn(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeSetBufferAge(JNIEnv*, jobject, jint);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeOnPause(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeOnResume(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeOnSurfaceChanged(JNIEnv*, jobject, jint, jint);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeTouchesBeginAs(JNIEnv*, jobject, jint, jfloat, jfloat, jint);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeTouchesMove(JNIEnv*, jobject, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeTouchesCancel(JNIEnv*, jobject, jint, jfloat, jfloat);
JNIEXPORT jint JNICALL Java_jp_vellumo_android_mine_Tolvarin_nativePlayBgm(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeKeyBack(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeKeyDown(JNIEnv*, jobject, jint);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeScrollWheel(JNIEnv*, jobject, jfloat, jfloat, jfloat, jfloat);
JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeAltTap(JNIEnv*, jobject, jfloat, jfloat);
}

namespace minehost::natives {

inline void init(int w, int h) { Java_ember_lib_EmberRenderer_nativeInit(nullptr, nullptr, w, h); }
// True when the frame drew a new picture (to be shown); false when nothing on screen changed.
inline bool render() { return Java_ember_lib_EmberRenderer_nativeRender(nullptr, nullptr) == JNI_TRUE; }
// Milliseconds until the game next needs a frame: 0 = at once, -1 = not before input.
inline int nextFrameIn() { return Java_ember_lib_EmberRenderer_nativeNextFrameIn(nullptr, nullptr); }
// 1: the surface's buffer holds the last frame's picture when a frame begins; 0: nothing known.
inline void setBufferAge(int age) { Java_ember_lib_EmberRenderer_nativeSetBufferAge(nullptr, nullptr, age); }
// What the last frame changed, surface pixels from the bottom left (nativeFrameDamage without a
// Java array: the same step behind it); nothing when unknown.
inline std::optional<ember::DamageRegion> frameDamage() { return mine::lastFrameDamage(); }
// On: every frame draws its picture, changed or not.
inline void setDrawEveryFrame(bool on) {
    Java_ember_lib_EmberRenderer_nativeSetDrawEveryFrame(nullptr, nullptr, on ? JNI_TRUE : JNI_FALSE);
}
inline void pause() { Java_ember_lib_EmberRenderer_nativeOnPause(nullptr, nullptr); }
inline void resume() { Java_ember_lib_EmberRenderer_nativeOnResume(nullptr, nullptr); }
inline void surfaceChanged(int w, int h) { Java_ember_lib_EmberRenderer_nativeOnSurfaceChanged(nullptr, nullptr, w, h); }
// Surface pixels, origin at the top left.
inline void touchBegin(int id, ember::Vec2 px) { Java_ember_lib_EmberRenderer_nativeTouchesBegin(nullptr, nullptr, id, px.x, px.y); }
// kind: 0 a finger, 1 the right button, 2 the middle button or both (ember::TouchKind).
inline void touchBeginAs(int id, ember::Vec2 px, int kind) {
    Java_ember_lib_EmberRenderer_nativeTouchesBeginAs(nullptr, nullptr, id, px.x, px.y, kind);
}
inline void touchMove(int id, ember::Vec2 px) { Java_ember_lib_EmberRenderer_nativeTouchesMove(nullptr, nullptr, id, px.x, px.y); }
inline void touchEnd(int id, ember::Vec2 px) { Java_ember_lib_EmberRenderer_nativeTouchesEnd(nullptr, nullptr, id, px.x, px.y); }
inline void touchCancel(int id, ember::Vec2 px) { Java_ember_lib_EmberRenderer_nativeTouchesCancel(nullptr, nullptr, id, px.x, px.y); }
// The back key.
inline void keyBack() { Java_ember_lib_EmberRenderer_nativeKeyBack(nullptr, nullptr); }
// Another key by its code (engine/scene/Keys.h).
inline void keyDown(int code) { Java_ember_lib_EmberRenderer_nativeKeyDown(nullptr, nullptr, code); }
// The wheel with the pointer at px: the content there moves by delta pixels, as a finger would drag it.
inline void scrollWheel(ember::Vec2 px, ember::Vec2 delta) {
    Java_ember_lib_EmberRenderer_nativeScrollWheel(nullptr, nullptr, px.x, px.y, delta.x, delta.y);
}

// EmberServices.nativeSetWritablePath without a Java string: the same step behind it. Before init.
inline bool setWritablePath(const std::string& folder) { return mine::setWritableFolder(folder); }
// EmberServices.nativeSetSearchPath in the same way.
inline void setSearchPath(const std::string& folder) { mine::setDataFolder(folder); }
// EmberServices.nativeSetCertificateFolder in the same way.
inline void setCertificateFolder(const std::string& folder) { mine::setCertificateFolder(folder); }
// The music a phone host starts when its activity starts.
inline void playBgm() { Java_jp_vellumo_android_mine_Tolvarin_nativePlayBgm(nullptr, nullptr); }
inline void altTap(ember::Vec2 px) { Java_ember_lib_EmberRenderer_nativeAltTap(nullptr, nullptr, px.x, px.y); }

}  // namespace minehost::natives
