/*
 * Keeps key handlers sorted by priority and offers each press down the list until one takes it.
 * keyDown and keyBack differ only in the call they wrap for offer. Entries are shared, so a
 * running dispatch sees removals made by the handlers it calls.
 */
#include "engine/scene/KeypadDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace ember {

namespace {
bool deliverable(KeypadHandler* h) {
    Node* n = h->keypadNode();
    if (!n || !n->isRunning()) return false;
    for (Node* p = n; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}
}  // namespace

void KeypadDispatcher::addHandler(KeypadHandler* handler, int priority) {
    if (!handler) return;
    // Dropping the old entry keeps one per handler and lets a repeat call change its priority.
    removeHandler(handler);
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    e->priority = priority;
    // Before every entry of the same priority: the newest goes first.
    auto pos = std::lower_bound(entries_.begin(), entries_.end(), priority,
                                [](const std::shared_ptr<Entry>& x, int p) { return x->priority < p; });
    // With priorities -128, 0, 0, a new 0 goes in at index 1, ahead of both zeros.
    entries_.insert(pos, std::move(e));
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->handler == handler) {
            // A snapshot still holds this entry after the erase; the flag makes offer skip it.
            entries_[i]->removed = true;
            entries_.erase(entries_.begin() + static_cast<long>(i));
            return;
        }
}

bool KeypadDispatcher::hasHandler(const KeypadHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->handler == handler; });
}

bool KeypadDispatcher::offer(const std::function<bool(KeypadHandler&)>& press) {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
        // The flag is tested first because a removed handler may already be destroyed.
        if (e->removed || !deliverable(e->handler)) continue;
        std::shared_ptr<Node> keep = e->handler->keypadNode()->weak_from_this().lock();
        if (press(*e->handler)) return true;
    }
    return false;
}

bool KeypadDispatcher::keyDown(Key key) {
    return offer([key](KeypadHandler& h) { return h.keyDown(key); });
}

bool KeypadDispatcher::keyBack() {
    return offer([](KeypadHandler& h) { return h.keyBack(); });
}

}  // namespace ember
