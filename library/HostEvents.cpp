#include "library/HostEvents.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace mine {
namespace {

std::atomic<std::thread::id> g_glThread{};

// The queue lives for the process: a host thread may still post while the process exits.
struct Queue {
    std::mutex mutex;
    std::deque<HostEvent> events;
};
Queue& queue() {
    static Queue* q = new Queue();
    return *q;
}
// Spares the frame the lock while nothing waits (the usual case).
std::atomic<bool> g_pending{false};

}  // namespace

void bindGlThread() { g_glThread = std::this_thread::get_id(); }

bool onGlThread() { return g_glThread.load() == std::this_thread::get_id(); }

void postHostEvent(HostEvent event) {
    if (!event) return;
    if (onGlThread()) {
        applyHostEvents();
        event();
        return;
    }
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.events.push_back(std::move(event));
    g_pending = true;
}

void applyHostEvents() {
    if (!g_pending.load()) return;
    std::deque<HostEvent> due;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        due.swap(q.events);
        g_pending = false;
    }
    // Outside the lock: an event may take its time, and the host's threads keep posting.
    for (HostEvent& event : due) event();
}

bool calledOnGlThread(const char* native, std::atomic<bool>& warned) {
    if (onGlThread()) return true;
    if (!warned.exchange(true))
        ember::logFormat("mine: %s belongs to the GL thread (the one that called nativeInit); a call from another "
                         "thread does nothing",
                         native);
    return false;
}

std::mutex& frameMutex() {
    static std::mutex* mutex = new std::mutex();  // for the process, as the queue
    return *mutex;
}

}  // namespace mine
