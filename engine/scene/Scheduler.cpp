/*
 * Runs the per-frame updates and then the keyed timers of each tick. Both loops in update() walk
 * copies of the lists and share the entries with them, so a callback can add or remove entries
 * without upsetting the walk. A removal sets a flag that the loops check before calling, and
 * flagged entries are erased by sweep() once no tick is in progress. Paused targets are also kept
 * in a map, so an entry added to one later starts paused.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace ember {

// The raw target is dereferenced on each tick, so it must be unscheduled before it dies, as the
// destructor of Node does.
struct Scheduler::UpdateEntry {
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
};

struct Scheduler::Timer {
    std::function<void(float)> callback;
    // Used only for comparison and never dereferenced.
    const void* target = nullptr;
    std::string key;
    float interval = 0;
    unsigned repeat = 0;  // runs after the first
    float delay = 0;
    float elapsed = 0;
    // With repeat = 2 the timer is exhausted when this reaches 3: the first run and two more.
    unsigned runs = 0;
    bool paused = false;
    bool removed = false;

    // True when the timer has run its last time.
    bool exhausted() const { return repeat != kRepeatForever && runs > repeat; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    // An entry already flagged as removed does not count, so unscheduling and scheduling again
    // within one tick makes a fresh entry.
    for (auto& u : updates_)
        if (u->target == target && !u->removed) return;
    auto e = std::make_shared<UpdateEntry>();
    e->target = target;
    e->paused = paused || isTargetPaused(target);
    updates_.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u->target == target && !u->removed) {
            u->removed = true;
            needsSweep_ = true;
        }
    if (!ticking_) sweep();
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    for (auto& t : timers_) {
        if (t->removed || t->target != target || t->key != key) continue;
        // Rescheduling keeps the phase but takes the new timing and callback.
        t->callback = std::move(callback);
        t->interval = interval;
        t->repeat = repeat;
        // The delay applies only before the first run. Clearing it afterwards lets a timer
        // switched to interval 0 take the every-frame branch of update().
        t->delay = t->runs == 0 ? delay : 0;
        return;
    }
    auto t = std::make_shared<Timer>();
    t->callback = std::move(callback);
    t->target = target;
    t->key = key;
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->paused = paused || isTargetPaused(target);
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            needsSweep_ = true;
        }
    if (!ticking_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->removed && t->target == target && t->key == key;
    });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target && !t->removed) {
            t->removed = true;
            needsSweep_ = true;
        }
    for (auto& u : updates_)
        if (u->target == target && !u->removed) {
            u->removed = true;
            needsSweep_ = true;
        }
    // The pause mark must go as well: a new object at the same address would otherwise start out
    // paused.
    paused_.erase(target);
    if (!ticking_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u->removed = true;
    needsSweep_ = true;
    paused_.clear();
    if (!ticking_) sweep();
}

void Scheduler::pauseTarget(const void* target) {
    paused_[target] = true;
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto& u : updates_)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto& u : updates_)
        if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

bool Scheduler::hasEntries() const {
    return std::any_of(timers_.begin(), timers_.end(), [](const std::shared_ptr<Timer>& t) { return !t->removed && !t->paused; }) ||
           std::any_of(updates_.begin(), updates_.end(),
                       [](const std::shared_ptr<UpdateEntry>& u) { return !u->removed && !u->paused; });
}

float Scheduler::nextDueIn() const {
    // Stays negative when nothing is due. Negative answers from targets are passed over, so -1,
    // 0.5 and 0.2 give 0.2, and the search ends early at 0, which nothing can beat.
    float best = -1;
    auto consider = [&best](float seconds) {
        if (seconds >= 0 && (best < 0 || seconds < best)) best = seconds;
    };
    for (const auto& u : updates_) {
        if (u->removed || u->paused) continue;
        consider(u->target->nextUpdateIn());
        if (best == 0) return 0;
    }
    for (const auto& t : timers_) {
        if (t->removed || t->paused || t->exhausted()) continue;
        // The same due time update() uses: the delay before the first run, then the interval.
        const float due = t->runs == 0 && t->delay > 0 ? t->delay : t->interval;
        if (due <= 0) return 0;  // every frame
        // Rescheduling with a shorter interval can leave more time elapsed than is due: 0.8
        // against 0.5 gives -0.3. Without the clamp to 0 that would be passed over as nothing due.
        consider(std::max(0.f, due - t->elapsed));
        if (best == 0) return 0;
    }
    return best;
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->removed; });
    std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& u) { return u->removed; });
    needsSweep_ = false;
}

void Scheduler::update(float dt) {
    bool outer = !ticking_;
    ticking_ = true;

    // Per-frame updates. The target is kept alive while it runs (it may remove itself).
    updateScratch_.assign(updates_.begin(), updates_.end());
    for (auto& u : updateScratch_) {
        // Tested just before the call, because an earlier target in this loop may have removed or
        // paused this one.
        if (u->removed || u->paused) continue;
        std::shared_ptr<Node> keep = u->target->weak_from_this().lock();
        u->target->update(dt);
    }
    // Lets go of the entries but keeps the capacity for the next tick.
    updateScratch_.clear();

    // Timers.
    timerScratch_.assign(timers_.begin(), timers_.end());
    // The copy was taken after the updates above, so a timer scheduled by one of them already
    // counts in this tick, while one scheduled by a timer callback waits for the next.
    for (auto& t : timerScratch_) {
        if (t->removed || t->paused) continue;
        if (t->interval <= 0 && t->delay <= 0) {
            // Every frame.
            ++t->runs;
            auto cb = t->callback;  // the callback may reschedule and replace itself
            cb(dt);
        } else {
            t->elapsed += dt;
            int fired = 0;
            // Tested again after each run, because the callback may remove or pause its own timer.
            // Example: interval 0.5 and a tick of 1.2 from zero give two runs, if kMaxCatchUp
            // allows, and 0.2 is carried over.
            while (!t->removed && !t->paused && !t->exhausted()) {
                float due = t->runs == 0 && t->delay > 0 ? t->delay : t->interval;
                // Example: delay 1 and interval 0: the first run comes when 1 second has elapsed,
                // and from then on due equals dt, so each tick gives one run. A tick with dt 0
                // gives none.
                if (due <= 0) due = dt > 0 ? dt : 0;  // once after a delay, then every frame
                if (t->elapsed < due || due <= 0) break;
                if (fired == kMaxCatchUp) {
                    t->elapsed = 0;  // drop the backlog of a stalled frame
                    break;
                }
                // Subtracting instead of zeroing keeps the remainder, so uneven frame lengths do
                // not make the timer drift.
                t->elapsed -= due;
                ++t->runs;
                ++fired;
                auto cb = t->callback;
                cb(due);
                if (t->interval <= 0) {
                    t->elapsed = 0;  // after the delay an every-frame timer runs once per tick
                    break;
                }
            }
        }
        // Tested after the callbacks, so a timer that rescheduled itself with a large enough
        // repeat lives on.
        if (t->exhausted() && !t->removed) {
            t->removed = true;
            needsSweep_ = true;
        }
    }
    timerScratch_.clear();

    if (outer) {
        ticking_ = false;
        sweep();
    }
}

}  // namespace ember
