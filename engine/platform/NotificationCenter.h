// Named notifications: observers register a callback for a name; posting calls them in the
// order they were added. Safe to use from any thread; callbacks run on the posting thread,
// outside the lock, so they may add or remove observers.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ember {

class NotificationCenter {
public:
    static NotificationCenter& shared();

    // object: whatever the poster passes (may be nullptr).
    using Callback = std::function<void(void* object)>;
    // The same (target, name) pair again replaces the callback.
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    void postNotification(const std::string& name, void* object = nullptr);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        std::shared_ptr<Callback> callback;
    };
    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
};

}  // namespace ember
