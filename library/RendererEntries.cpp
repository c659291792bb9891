// The engine's renderer class calls these on its GL thread after nativeInit: one frame per
// nativeRender (true when it drew a picture for the surface to present, false when the screen did
// not change), nativeSetDrawEveryFrame for a surface that presents every frame anyway, the activity's pause and resume, the finger events of its view and the size of
// its surface. Before the first nativeInit has started the game every one of them does nothing.
// The engine's Java side adds the data folder a host may name.
#include <jni.h>

#include "engine/app/Application.h"
#include "engine/gl/GlView.h"
#include "engine/jni/JavaServices.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "library/RendererInit.h"

namespace {
// The Java side heard of the director's end; cleared when a scene runs again.
bool g_endReported = false;
}  // namespace

#define EMBER_RENDERER_ENTRY(name, ...) \
    extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_##name(JNIEnv*, jobject __VA_OPT__(, ) __VA_ARGS__)

extern "C" JNIEXPORT jboolean JNICALL Java_ember_lib_EmberRenderer_nativeRender(JNIEnv*, jobject) {
    if (!mine::gameStarted()) return JNI_FALSE;
    const bool drew = ember::GlView::shared().drawFrame();
    const bool ended = ember::Director::shared().isEnded();
    if (ended && !g_endReported) ember::endApplicationOnJavaSide();
    g_endReported = ended;
    return drew ? JNI_TRUE : JNI_FALSE;
}

// Milliseconds from now until the game next needs a frame: 0 = at once, -1 = not before input (a
// finger, a resize, the application's return). A host may sleep that long (asking again after any
// event), or render only when asked; the frame it then runs plays the time slept. Before the game
// has started a frame is due at once.
extern "C" JNIEXPORT jint JNICALL Java_ember_lib_EmberRenderer_nativeNextFrameIn(JNIEnv*, jobject) {
    if (!mine::gameStarted()) return 0;
    return static_cast<jint>(ember::GlView::shared().nextFrameIn());
}

// What the surface's buffer holds when a frame begins: 1 = the picture of the last frame (a surface
// that preserves its buffer across swaps), 0 = nothing known (the default; every frame is drawn
// whole). On 1 a frame redraws only what changed. A host may say so before or after nativeInit.
EMBER_RENDERER_ENTRY(nativeSetBufferAge, jint age) { ember::GlView::shared().setBufferAge(age); }

// A surface that shows every frame it is handed (continuous rendering) needs a picture each time.
EMBER_RENDERER_ENTRY(nativeSetDrawEveryFrame, jboolean on) {
    ember::Director::shared().setDrawEveryFrame(on == JNI_TRUE);
}

EMBER_RENDERER_ENTRY(nativeOnPause) {
    if (!mine::gameStarted()) return;
    if (auto* app = ember::Application::shared()) app->applicationDidEnterBackground();
}

EMBER_RENDERER_ENTRY(nativeOnResume) {
    if (!mine::gameStarted()) return;
    // The time spent in the background is no game time.
    ember::GlView::shared().restartClock();
    if (auto* app = ember::Application::shared()) app->applicationWillEnterForeground();
}

EMBER_RENDERER_ENTRY(nativeOnSurfaceChanged, jint w, jint h) {
    if (mine::gameStarted()) ember::GlView::shared().surfaceChanged(w, h);
}

// Finger events: x and y are pixels of the surface, origin at its top left.
EMBER_RENDERER_ENTRY(nativeTouchesBegin, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) ember::GlView::shared().fingerDown(id, x, y);
}

EMBER_RENDERER_ENTRY(nativeTouchesMove, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) ember::GlView::shared().fingerMove(id, x, y);
}

EMBER_RENDERER_ENTRY(nativeTouchesEnd, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) ember::GlView::shared().fingerUp(id, x, y);
}

EMBER_RENDERER_ENTRY(nativeTouchesCancel, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) ember::GlView::shared().fingerCancel(id, x, y);
}

// The folder the data is found in, named by a host whose data is not in its working folder.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetSearchPath(JNIEnv* env, jclass, jstring folder) {
    if (!env || !folder) return;
    const char* chars = env->GetStringUTFChars(folder, nullptr);
    if (!chars) return;
    ember::FileUtils::shared().setSearchPaths({chars});
    env->ReleaseStringUTFChars(folder, chars);
}
