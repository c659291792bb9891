// The engine's renderer class calls these. nativeInit and nativeRender belong to the GL thread
// (the one that called nativeInit): one frame per nativeRender, true when it drew a picture for
// the surface to present, false when the screen did not change. The others may come from any
// thread (a phone's UI thread sends the touches and the activity's pause and resume): they are
// host events, applied on the GL thread in the order they came (library/HostEvents.h). Before
// the first nativeInit has started the game, the touches, pause, resume and surface size do
// nothing; the draw-every-frame switch waits for the first frame.
// The engine's Java side's two folders are in library/HostFolders.cpp.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/gl/GlView.h"
#include "engine/jni/JavaServices.h"
#include "engine/scene/Director.h"
#include "library/FrameDamageEntry.h"
#include "library/HostEvents.h"
#include "library/RendererInit.h"

namespace {
// The Java side heard of the director's end; cleared when a scene runs again. GL thread only.
bool g_endReported = false;

// A host event that means something only to a running game.
void postToRunningGame(mine::HostEvent event) {
    if (mine::gameStarted()) mine::postHostEvent(std::move(event));
}
}  // namespace

#define EMBER_RENDERER_ENTRY(name, ...) \
    extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_##name(JNIEnv*, jobject __VA_OPT__(, ) __VA_ARGS__)

extern "C" JNIEXPORT jboolean JNICALL Java_ember_lib_EmberRenderer_nativeRender(JNIEnv*, jobject) {
    static std::atomic<bool> warned{false};
    if (!mine::gameStarted() || !mine::calledOnGlThread("nativeRender", warned)) return JNI_FALSE;
    // Busy only while the last GL thread's last frame still runs: no frame here, none waited for.
    std::unique_lock frame(mine::frameMutex(), std::try_to_lock);
    if (!frame.owns_lock()) return JNI_FALSE;
    mine::runDeferredRendererInit();
    mine::applyHostEvents();
    const bool drew = ember::GlView::shared().drawFrame();
    mine::noteFrameShown(drew);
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
    static std::atomic<bool> warned{false};
    // Asked on another thread the answer is "at once": a frame too many is safe, a missed one not.
    if (!mine::gameStarted() || !mine::calledOnGlThread("nativeNextFrameIn", warned)) return 0;
    if (mine::rendererInitWaiting()) return 0;
    return static_cast<jint>(ember::GlView::shared().nextFrameIn());
}

// What the surface's buffer holds when a frame begins: 1 = the picture of the last frame (a surface
// that preserves its buffer across swaps), 0 = nothing known (the default; every frame is drawn
// whole). On 1 a frame redraws only what changed. A host may say so before or after nativeInit.
EMBER_RENDERER_ENTRY(nativeSetBufferAge, jint age) {
    mine::postHostEvent([age] { ember::GlView::shared().setBufferAge(age); });
}

// A surface that shows every frame it is handed (continuous rendering) needs a picture each time.
EMBER_RENDERER_ENTRY(nativeSetDrawEveryFrame, jboolean on) {
    const bool every = on == JNI_TRUE;
    mine::postHostEvent([every] { ember::GlView::shared().setDrawEveryFrame(every); });
}

EMBER_RENDERER_ENTRY(nativeOnPause) {
    postToRunningGame([] {
        if (auto* app = ember::Application::shared()) app->applicationDidEnterBackground();
    });
}

EMBER_RENDERER_ENTRY(nativeOnResume) {
    postToRunningGame([] {
        // The time spent in the background is no game time.
        ember::GlView::shared().restartClock();
        if (auto* app = ember::Application::shared()) app->applicationWillEnterForeground();
    });
}

EMBER_RENDERER_ENTRY(nativeOnSurfaceChanged, jint w, jint h) {
    // On the GL thread: the framebuffer bound there is the one drawn into.
    postToRunningGame([w, h] { ember::GlView::shared().surfaceChanged(w, h); });
}

// Finger events: x and y are pixels of the surface, origin at its top left.
EMBER_RENDERER_ENTRY(nativeTouchesBegin, jint id, jfloat x, jfloat y) {
    postToRunningGame([id, x, y] { ember::GlView::shared().fingerDown(id, x, y); });
}

// A touch pressed by another mouse button: kind 1 the right button (a flag, or a chord on a
// number), 2 the middle button or the left and right together (a chord); 0 is a plain finger.
// Its moves, lift and cancel are the usual natives with the same id. A kind the library does not
// know begins a plain touch, with one log line.
EMBER_RENDERER_ENTRY(nativeTouchesBeginAs, jint id, jfloat x, jfloat y, jint kind) {
    ember::TouchKind as = ember::TouchKind::Plain;
    if (kind == static_cast<jint>(ember::TouchKind::Alternate) || kind == static_cast<jint>(ember::TouchKind::Chord))
        as = static_cast<ember::TouchKind>(kind);
    else if (kind != 0) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true)) ember::logFormat("mine: nativeTouchesBeginAs: kind %d is none (0, 1, 2); a plain touch", kind);
    }
    postToRunningGame([id, x, y, as] { ember::GlView::shared().fingerDown(id, x, y, as); });
}

EMBER_RENDERER_ENTRY(nativeTouchesMove, jint id, jfloat x, jfloat y) {
    postToRunningGame([id, x, y] { ember::GlView::shared().fingerMove(id, x, y); });
}

EMBER_RENDERER_ENTRY(nativeTouchesEnd, jint id, jfloat x, jfloat y) {
    postToRunningGame([id, x, y] { ember::GlView::shared().fingerUp(id, x, y); });
}

EMBER_RENDERER_ENTRY(nativeTouchesCancel, jint id, jfloat x, jfloat y) {
    postToRunningGame([id, x, y] { ember::GlView::shared().fingerCancel(id, x, y); });
}

// The back key (a phone's back button, Escape in a window): the screen in front answers it.
EMBER_RENDERER_ENTRY(nativeKeyBack) {
    postToRunningGame([] {
        ember::GlView::shared().catchUpClock();  // what the key starts starts now, not at the last frame
        ember::Director::shared().keyBackClicked();
    });
}

// Another key, by our own code (engine/scene/Keys.h: 1..4 the arrows, 5 Tab, 6 Shift+Tab, 7 Enter or
// Space, 8 F to flag, 9 D to chord): the screen in front moves its focus or its board cursor. A
// code that is none of them does nothing, with one log line.
EMBER_RENDERER_ENTRY(nativeKeyDown, jint code) {
    const std::optional<ember::Key> key = ember::keyFromCode(code);
    if (!key) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true)) ember::logFormat("mine: nativeKeyDown: %d is no key code (1 to 9); ignored", code);
        return;
    }
    postToRunningGame([k = *key] {
        ember::GlView::shared().catchUpClock();
        ember::Director::shared().keyDown(k);
    });
}

// The mouse wheel (or a touchpad's scroll) with the pointer at x, y: the content under it moves
// by dx, dy as a finger dragging that far would move it. All in pixels of the surface, origin
// at its top left, y down. It is never a touch: nothing is tapped by it.
EMBER_RENDERER_ENTRY(nativeScrollWheel, jfloat x, jfloat y, jfloat dx, jfloat dy) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    postToRunningGame([x, y, dx, dy] {
        ember::GlView::shared().catchUpClock();
        auto& director = ember::Director::shared();
        const auto at = director.frameToDesign({x, y});
        if (!at) return;  // over the letterbox bars
        const float scale = director.getFrameScale();
        if (scale <= 0) return;
        director.scrollWheel(*at, {dx / scale, -dy / scale});
    });
}

// The alternate tap (a right click; a phone host may map a long press to it), in surface pixels:
// a flag or a chord on the play screen's board, a plain tap everywhere else.
EMBER_RENDERER_ENTRY(nativeAltTap, jfloat x, jfloat y) {
    postToRunningGame([x, y] { ember::GlView::shared().alternateTap(x, y); });
}
