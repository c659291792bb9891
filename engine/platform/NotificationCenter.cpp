/*
 * Keeps the observers in one mutex-guarded list whose order is the calling order. A post collects
 * the matching callbacks under the lock and calls them after releasing it, so observers added or
 * removed meanwhile count from the next post.
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

namespace ember {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    std::lock_guard lock(mutex_);
    for (auto& o : observers_)
        if (o.target == target && o.name == name) {
            // A new function object, not an assignment into the old one, which a post on another
            // thread may be running. The observer keeps its place in the order.
            o.callback = std::make_shared<Callback>(std::move(callback));
            return;
        }
    observers_.push_back({target, name, std::make_shared<Callback>(std::move(callback))});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* target) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    // Shared ownership keeps a callback alive if its observer is removed during the post; it is
    // then still called this once.
    std::vector<std::shared_ptr<Callback>> toCall;
    {
        std::lock_guard lock(mutex_);
        for (auto& o : observers_)
            if (o.name == name) toCall.push_back(o.callback);
    }
    for (auto& cb : toCall)
        if (*cb) (*cb)(object);
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                             [&](const Observer& o) { return o.name == name; }));
}

}  // namespace ember
