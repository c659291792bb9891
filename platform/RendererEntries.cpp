// The engine's renderer class calls these on its GL thread after nativeInit: one frame per
// nativeRender (true when it drew a picture for the surface to present, false when the screen
// did not change), nativeSetDrawEveryFrame for a surface that presents every frame anyway, the activity's pause and resume, the finger events of its view and the size of
// its surface. Before the first nativeInit has started the game every one of them does nothing.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/app/Application.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "platform/RendererInit.h"

namespace {

using Clock = std::chrono::steady_clock;

// A longer gap between two frames (the thread was stopped, the device slept) is not played as
// game time all at once.
constexpr double kMaxFrameSeconds = 0.25;

// When the previous frame ran; empty before the first frame and after a resume.
std::optional<Clock::time_point> g_lastFrame;

// Fingers that went down inside the design area, at the last point they were seen there.
std::unordered_map<int, ember::Vec2> g_fingers;

float secondsSinceLastFrame() {
    const Clock::time_point now = Clock::now();
    double dt = 0;
    if (g_lastFrame) dt = std::clamp(std::chrono::duration<double>(now - *g_lastFrame).count(), 0.0, kMaxFrameSeconds);
    g_lastFrame = now;
    return static_cast<float>(dt);
}

// A frame pixel (top-left origin) in design units; nothing for the letterbox bars and for
// coordinates that are not numbers.
std::optional<ember::Vec2> designPoint(jfloat x, jfloat y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return ember::Director::shared().frameToDesign({x, y});
}

enum class Lift { Ended, Cancelled };

void fingerDown(int id, jfloat x, jfloat y) {
    auto& director = ember::Director::shared();
    std::optional<ember::Vec2> p = designPoint(x, y);
    if (!p) {
        // A press in the bars reaches nothing; a finger of the same id still down is over.
        if (auto it = g_fingers.find(id); it != g_fingers.end()) {
            const ember::Vec2 last = it->second;
            g_fingers.erase(it);
            director.touchesCancelled(id, last);
        }
        return;
    }
    g_fingers[id] = *p;
    director.touchesBegan(id, *p);
}

void fingerMove(int id, jfloat x, jfloat y) {
    auto it = g_fingers.find(id);
    if (it == g_fingers.end()) return;
    std::optional<ember::Vec2> p = designPoint(x, y);
    if (!p) return;  // in the bars: the finger stays where it last was inside
    it->second = *p;
    ember::Director::shared().touchesMoved(id, *p);
}

void fingerUp(int id, jfloat x, jfloat y, Lift lift) {
    auto it = g_fingers.find(id);
    if (it == g_fingers.end()) return;
    // A finger that slid into the bars still lifts, where it last was inside.
    const ember::Vec2 p = designPoint(x, y).value_or(it->second);
    g_fingers.erase(it);
    auto& director = ember::Director::shared();
    if (lift == Lift::Ended)
        director.touchesEnded(id, p);
    else
        director.touchesCancelled(id, p);
}

}  // namespace

#define EMBER_RENDERER_ENTRY(name, ...) \
    extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_##name(JNIEnv*, jobject __VA_OPT__(, ) __VA_ARGS__)

extern "C" JNIEXPORT jboolean JNICALL Java_ember_lib_EmberRenderer_nativeRender(JNIEnv*, jobject) {
    if (!mine::gameStarted()) return JNI_FALSE;
    return ember::Director::shared().mainLoop(secondsSinceLastFrame()) ? JNI_TRUE : JNI_FALSE;
}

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
    g_lastFrame.reset();
    if (auto* app = ember::Application::shared()) app->applicationWillEnterForeground();
}

EMBER_RENDERER_ENTRY(nativeOnSurfaceChanged, jint w, jint h) {
    if (!mine::gameStarted() || w <= 0 || h <= 0) return;
    ember::Director::shared().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

// Finger events: x and y are pixels of the surface, origin at its top left.
EMBER_RENDERER_ENTRY(nativeTouchesBegin, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) fingerDown(id, x, y);
}

EMBER_RENDERER_ENTRY(nativeTouchesMove, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) fingerMove(id, x, y);
}

EMBER_RENDERER_ENTRY(nativeTouchesEnd, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) fingerUp(id, x, y, Lift::Ended);
}

EMBER_RENDERER_ENTRY(nativeTouchesCancel, jint id, jfloat x, jfloat y) {
    if (mine::gameStarted()) fingerUp(id, x, y, Lift::Cancelled);
}
