// The scheduler: per-frame updates and timed callbacks, ticked once per frame by the director.
//
// Timing rules:
// - interval 0 fires once per tick with that tick's dt;
// - interval > 0 fires once per whole interval that has elapsed: a tick whose dt spans several
//   intervals fires several times (each call receives the interval as its dt) and the
//   remainder carries over, so a timer never drifts. At most kMaxCatchUp firings happen in
//   one tick; beyond that the backlog is dropped (a stalled frame does not replay forever);
// - the first firing comes after `delay` when delay > 0, otherwise after one interval;
// - repeat counts the runs after the first (0 = once, kRepeatForever = no end).
// Timers and updates added during a tick start with the next tick; removed ones stop at once.
// Targets are paused while their node is not in the running scene.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ember {

class Node;

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

class Scheduler {
public:
    static constexpr int kMaxCatchUp = 1000;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the timers and updates for dt seconds (the director calls it once per frame).
    void update(float dt);

    // Calls target->update(dt) every tick, in the order targets were added.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    // Scheduling a key that the target already has replaces its interval, repeat and delay.
    void schedule(std::function<void(float)> callback, const void* target, float interval,
                  unsigned repeat, float delay, bool paused, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, const void* target, float delay,
                      bool paused, const std::string& key) {
        schedule(std::move(callback), target, 0, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Every timer and the update of this target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Whether a timer or an update would run at the next tick.
    bool hasEntries() const;
    // Seconds until a timer is next due or an update next has work (Node::nextUpdateIn): 0 = at
    // the next tick, a negative number = none is (only a call or input can start one).
    float nextDueIn() const;

private:
    struct Timer;
    struct UpdateEntry;
    void sweep();

    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updateScratch_;
    std::vector<std::shared_ptr<Timer>> timerScratch_;
    std::unordered_map<const void*, bool> paused_;  // target -> paused
    bool needsSweep_ = false;
    bool ticking_ = false;
};

}  // namespace ember
