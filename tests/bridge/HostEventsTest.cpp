// The host events of the library's natives: posted from any thread, run on the GL thread (the one
// bound by nativeInit) in the order they came, the GL thread's own at once and after what waits.
#include "library/HostEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(HostEvents, EventsFromOtherThreadsRunOnTheGlThreadInTheirOrder) {
    std::vector<int> ran;       // touched on the GL thread only
    std::atomic<bool> offGl{false};
    std::atomic<bool> bound{false}, posted{false};
    std::thread::id glId;
    std::thread gl([&] {
        mine::bindGlThread();
        glId = std::this_thread::get_id();
        bound = true;
        // Frames until the other thread has posted everything, then the last frame.
        while (!posted) mine::applyHostEvents();
        mine::applyHostEvents();
        // The GL thread's own event runs at once, after anything still queued.
        mine::postHostEvent([&] { ran.push_back(-1); });
    });
    while (!bound) std::this_thread::yield();
    constexpr int kEvents = 2000;
    for (int i = 0; i < kEvents; ++i)
        mine::postHostEvent([&, i] {
            if (std::this_thread::get_id() != glId) offGl = true;
            ran.push_back(i);
        });
    posted = true;
    gl.join();

    EXPECT_FALSE(offGl) << "an event ran off the GL thread";
    ASSERT_EQ(ran.size(), static_cast<size_t>(kEvents) + 1);
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i) << "out of order at " << i;
    EXPECT_EQ(ran.back(), -1);
}

TEST(HostEvents, GlThreadNativesCalledElsewhereDoNothingAndSaySoOnce) {
    std::thread gl([] { mine::bindGlThread(); });
    gl.join();
    std::atomic<bool> warned{false};
    EXPECT_FALSE(mine::calledOnGlThread("nativeRender", warned));
    EXPECT_TRUE(warned);
    mine::bindGlThread();
    EXPECT_TRUE(mine::calledOnGlThread("nativeRender", warned));
}

}  // namespace
