// Timed callbacks: interval, repeat, delay and once, also with frames longer than an interval;
// changes to the timer list made from inside a tick.
#include "TestSupport.h"

namespace ember::test {
namespace {

// Checks when timers fire, in most tests on a local Scheduler whose time moves only through
// update(), so that each frame length is exact. A timer is identified by its target's address
// together with its key; plain ints serve as targets because only their addresses matter. The last
// two tests go through nodes instead, where the running scene decides whether time passes.
class SchedulerRules : public EngineTest {};

// A timer and the frames it is given; both lists are read by the same index and need the same
// length. The expected runs are totals, not runs per frame. repeat counts the runs after the
// first, so 2 gives three. A delay replaces the first interval: with delay 1 and interval 0.5 the
// runs fall at 1, 1.5, 2 and 2.5 s, which makes 0, 1, 2, 4 after frames ending at 0.9, 1, 1.5 and
// 2.5 s.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> frameTimes;
    std::vector<int> runsAfterEachFrame;
};

TEST_F(SchedulerRules, IntervalRepeatAndDelayFireOncePerSpannedInterval) {
    const TimerCase cases[] = {
        {"every frame", 0, kRepeatForever, 0, {0.1f, 0.5f, 0.01f}, {1, 2, 3}},
        {"every 0.1 s with small frames", 0.1f, kRepeatForever, 0, {0.05f, 0.05f, 0.05f, 0.05f}, {0, 1, 1, 2}},
        {"a long frame catches up", 0.1f, kRepeatForever, 0, {0.35f, 0.05f}, {3, 4}},
        {"repeat 2 means three runs", 0.1f, 2, 0, {1.0f, 1.0f}, {3, 3}},
        {"delay then interval", 0.5f, kRepeatForever, 1.0f, {0.9f, 0.1f, 0.5f, 1.0f}, {0, 1, 2, 4}},
        {"once after a delay", 0, 0, 0.5f, {0.4f, 0.2f, 1.0f}, {0, 1, 1}},
        {"once after a delay in one long frame", 0, 0, 0.5f, {5.0f}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler s;
        int runs = 0;
        int target = 0;
        s.schedule([&](float) { ++runs; }, &target, c.interval, c.repeat, c.delay, false, "t");
        for (size_t i = 0; i < c.frameTimes.size(); ++i) {
            s.update(c.frameTimes[i]);
            EXPECT_EQ(runs, c.runsAfterEachFrame[i]) << "after frame " << i;
        }
    }
}

TEST_F(SchedulerRules, EachCatchUpCallReceivesTheIntervalAndAFinishedTimerIsGone) {
    Scheduler s;
    int target = 0;
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, &target, 0.25f, 1, 0, false, "t");
    // Two seconds span eight intervals, but repeat 1 allows two runs; each is handed 0.25, not the
    // length of the frame.
    s.update(2);
    EXPECT_EQ(dts, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_FALSE(s.isScheduled("t", &target));
}

TEST_F(SchedulerRules, AStalledFrameDoesNotReplayForever) {
    Scheduler s;
    int target = 0, runs = 0;
    s.schedule([&](float) { ++runs; }, &target, 0.001f, kRepeatForever, 0, false, "t");
    s.update(100);  // 100000 intervals
    EXPECT_EQ(runs, Scheduler::kMaxCatchUp);
    // One and a half intervals bring a single run; intervals left over from the stall would bring
    // many more.
    s.update(0.0015f);
    EXPECT_EQ(runs, Scheduler::kMaxCatchUp + 1);  // the backlog was dropped, the phase kept
}

TEST_F(SchedulerRules, TimersAddedOrRemovedDuringATickAreSafe) {
    Scheduler s;
    int a = 0, b = 0;
    int target = 0;
    int bRuns = 0, cRuns = 0, selfRuns = 0;
    s.schedule([&](float) { ++bRuns; }, &b, 0, kRepeatForever, 0, false, "b");
    s.schedule(
        [&](float) {
            s.unschedule("b", &b);  // a later timer of this tick: must not run
            s.schedule([&](float) { ++cRuns; }, &target, 0, kRepeatForever, 0, false, "c");  // next tick
            s.unschedule("a", &a);  // itself
            // Touches a capture after the timer has unscheduled itself, so the scheduler must keep
            // a running callback alive until it returns.
            ++selfRuns;
        },
        &a, 0, kRepeatForever, 0, false, "a");
    // Reorder so "a" runs first: reschedule b after a.
    s.unschedule("b", &b);
    s.schedule([&](float) { ++bRuns; }, &b, 0, kRepeatForever, 0, false, "b");
    s.update(0.016f);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 0);
    // The second tick shows what is left: neither a nor b runs again, and c gets its first run.
    s.update(0.016f);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(cRuns, 1);
}

TEST_F(SchedulerRules, RescheduleTakesTheNewIntervalAndPausedTargetsWait) {
    Scheduler s;
    int target = 0, runs = 0;
    s.schedule([&](float) { ++runs; }, &target, 1.0f, kRepeatForever, 0, false, "t");
    s.schedule([&](float) { ++runs; }, &target, 0.1f, kRepeatForever, 0, false, "t");
    // The same key and target replace the interval of 1 s, so runs fall at 0.1 and 0.2 s and 0.05
    // s remain.
    s.update(0.25f);
    EXPECT_EQ(runs, 2);
    s.pauseTarget(&target);
    s.update(1);
    EXPECT_EQ(runs, 2);
    s.resumeTarget(&target);
    // The paused second does not count: 0.05 + 0.1 s holds one more run, not eleven.
    s.update(0.1f);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerRules, NodesTimeOnlyWhileInTheRunningScene) {
    auto scene = runScene();
    auto n = Node::create();
    int runs = 0;
    n->scheduleOnce([&](float) { ++runs; }, 0.1f, "once");
    frames(20);
    EXPECT_EQ(runs, 0);  // not in the scene yet
    scene->addChild(n);
    // Five frames stay short of 0.1 s and two more pass it. The twenty frames outside the scene
    // were long enough to fire the timer, had they counted.
    frames(5);
    EXPECT_EQ(runs, 0);
    frames(2);
    EXPECT_EQ(runs, 1);
    frames(20);
    EXPECT_EQ(runs, 1);
}

// Counts the calls and adds up their times, so a test can tell a missed frame from a wrong dt.
struct Ticker : Node {
    int ticks = 0;
    float total = 0;
    void update(float dt) override {
        ++ticks;
        total += dt;
    }
};

TEST_F(SchedulerRules, ScheduleUpdateCallsUpdateEveryFrameUntilUnscheduled) {
    auto scene = runScene();
    auto t = makeNode<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    frames(3, 0.5f);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FLOAT_EQ(t->total, 1.5f);
    t->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(t->ticks, 3);
}

}  // namespace
}  // namespace ember::test
