#include "library/RendererInit.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/gl/GlView.h"
#include "engine/jni/JavaServices.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "screens/AppDelegate.h"
#include "library/HostEvents.h"
#include "library/TestHooks.h"

namespace mine {
namespace {
// Read by the natives on any thread; set on the GL thread.
std::atomic<bool> g_started{false};

// The game ended itself (the director was ended: the Amazon build after "write a review"), the
// host finished its activity, and the process stayed with the library loaded. A new activity's
// surface starts the game again from its first scene, as a fresh launch would: its context is
// new, the director runs again (not paused, animating, its clock from now) and the launch hook
// runs the first scene. The store stays open on the same file (every write is saved as it is
// made), and the frame hooks stay installed.
void relaunch(int surfaceWidth, int surfaceHeight) {
    ember::logLine("mine: nativeInit after the game had ended; it starts again from its first scene");
    auto& view = ember::GlView::shared();
    view.surfaceCreated(surfaceWidth, surfaceHeight);
    view.surfaceChanged(surfaceWidth, surfaceHeight);
    auto& director = ember::Director::shared();
    director.resume();
    director.startAnimation();
    view.restartClock();
    if (auto* app = ember::Application::shared()) app->run();
}

}  // namespace

bool gameStarted() { return g_started; }

namespace {
// The surface size of a deferred renderer init; set and taken by the GL thread of the moment.
std::mutex g_deferredMutex;
std::optional<std::pair<int, int>> g_deferred;
}  // namespace

void deferRendererInit(int surfaceWidth, int surfaceHeight) {
    std::lock_guard lock(g_deferredMutex);
    g_deferred = std::pair{surfaceWidth, surfaceHeight};
}

bool rendererInitWaiting() {
    std::lock_guard lock(g_deferredMutex);
    return g_deferred.has_value();
}

void runDeferredRendererInit() {
    std::optional<std::pair<int, int>> size;
    {
        std::lock_guard lock(g_deferredMutex);
        size.swap(g_deferred);
    }
    if (size) rendererInit(size->first, size->second);
}

void rendererInit(int surfaceWidth, int surfaceHeight) {
    auto& view = ember::GlView::shared();
    if (!g_started.exchange(true)) {
        // What a test's host stand-in sets that no native gives (seed, frame time, ad server).
        applyTestHooks();
        // Message box and sound go to the engine's Java side from here on.
        ember::useJavaServices();
        view.surfaceCreated(surfaceWidth, surfaceHeight);
        view.surfaceChanged(surfaceWidth, surfaceHeight);
        // A device's host opens no store of its own: the saved progress lives in the folder it
        // named (nativeSetWritablePath); with none, in memory. (The desktop hosts open theirs
        // before this.)
        auto& store = ember::KeyValueStore::shared();
        if (store.path().empty()) {
            const std::string path = ember::KeyValueStore::defaultPath();
            if (path.empty()) ember::logLine("mine: the host named no writable folder; progress is kept in memory only");
            store.open(path);
        }
        // Finished transfers reach the game on this thread, one a frame.
        // While a request is out its answer comes from another thread, unannounced: looked for ten
        // times a second (a fetched value is not shown at once, and a slow server may take its
        // full timeout, which should not keep a resting game at every frame).
        ember::Director::shared().addFrameHook([] { ember::HttpClient::shared().dispatchPending(); },
                                               [] { return ember::HttpClient::shared().outstandingCount() > 0 ? 0.1f : -1.f; });
        // Writes the file refused are made once it takes them, and a file that could not be opened
        // is opened (tried again a quarter of a second after the last try).
        ember::Director::shared().addFrameHook([] { ember::KeyValueStore::shared().retryKeptWrites(); },
                                               [] { return ember::KeyValueStore::shared().retryPending() ? 0.25f : -1.f; });
        // Lives for the rest of the process.
        static AppDelegate* app = new AppDelegate();
        app->run();
        return;
    }
    if (ember::Director::shared().isEnded()) {
        relaunch(surfaceWidth, surfaceHeight);
        return;
    }
    ember::logInfo("0610 main call-B1");
    // A new context: shaders, cached GL state and every texture are made again on it, and the
    // renderer sets its default GL state again.
    view.surfaceCreated(surfaceWidth, surfaceHeight);
    ember::NotificationCenter::shared().postNotification("event_come_to_foreground");
}

}  // namespace mine

// The engine's renderer class calls this when its surface is created; the calling thread is the
// GL thread from then on. A later call may come on another thread (a surface view attached again
// makes a new renderer thread): refusing it would leave the game without frames for good, so the
// new thread takes over, said in one log line. It never waits for a frame still running on the old
// thread (that frame may be in a host method waiting on this very thread's host): the init then
// runs at the start of the new thread's first frame after that one is done.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeInit(JNIEnv*, jobject, jint w, jint h) {
    std::unique_lock frame(mine::frameMutex(), std::try_to_lock);
    if (mine::gameStarted() && !mine::onGlThread())
        ember::logLine("mine: nativeInit on another thread than the last one; the frames belong to this one now");
    mine::bindGlThread();
    // This surface's size replaces any a thread before asked for and never got to.
    mine::deferRendererInit(w, h);
    if (frame.owns_lock()) mine::runDeferredRendererInit();
}
