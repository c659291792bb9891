// What a host asks of the game from any of its threads, done on the GL thread.
//
// A phone host calls the touch and lifecycle natives from its UI thread while its GL thread runs
// the frames; the scene graph, the director and the GL state belong to the GL thread alone. So
// such a native only posts a HostEvent: one called on the GL thread runs at once (after anything
// still queued, so the order holds), one called on another thread waits for the GL thread's next
// frame, where every queued event runs in the order it came, before the frame. The GL thread is
// the one that called nativeInit last (a surface view may make a new renderer thread when it is
// attached again). A new native of this kind is one post() of its own lambda.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>

namespace mine {

using HostEvent = std::function<void()>;

// The calling thread is the GL thread from now on (nativeInit).
void bindGlThread();
bool onGlThread();

// At once on the GL thread, else at its next frame.
void postHostEvent(HostEvent event);
// The one place queued events run: on the GL thread, at the start of a frame.
void applyHostEvents();

// For the natives that belong to the GL thread: false, with a log line (the first time for each
// native), when called on another thread; the call then does nothing.
bool calledOnGlThread(const char* native, std::atomic<bool>& warned);

// Held by nativeInit and nativeRender for their whole run, so game code runs on one thread at a
// time. Only ever tried, never waited for: a frame may be inside a host method that waits on
// anything (the UI thread, a host lock), and no thread of the host waits on one of ours.
std::mutex& frameMutex();

}  // namespace mine
