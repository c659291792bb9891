/*
 * Routes fingers, alternate taps and wheel motion to handlers kept sorted by ascending priority
 * number. A touch is first offered down that list, and each handler that accepts it has the id
 * noted in its entry; later moves, the end or a cancel go only to entries holding that id. Every
 * delivery walks a snapshot of the list, so handlers may add or remove handlers from inside a
 * callback. The removed flag, shared between list and snapshot, stops an entry taken out midway
 * from being called.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace ember {

TouchDispatcher::~TouchDispatcher() = default;

// The list must stay sorted by priority for the binary search to work. Adding a 0 to priorities
// -1, 0, 5 puts it at index 1, ahead of the older 0.
void TouchDispatcher::insertSorted(std::shared_ptr<Entry> e) {
    // Before every entry of the same priority: the newest goes first.
    auto pos = std::lower_bound(entries_.begin(), entries_.end(), e->priority,
                                [](const std::shared_ptr<Entry>& x, int p) { return x->priority < p; });
    entries_.insert(pos, std::move(e));
}

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler) return;
    std::vector<int> claimed;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->handler == handler) {
            // Adding a handler again keeps its claims, so a finger already down goes on reaching
            // it under the new priority.
            claimed = entries_[i]->claimed;
            entries_[i]->removed = true;
            entries_.erase(entries_.begin() + static_cast<long>(i));
            break;
        }
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    e->priority = priority;
    e->swallows = swallows;
    e->claimed = std::move(claimed);
    insertSorted(std::move(e));
}

// The claims go with the entry, so the handler hears no end or cancel for fingers it held.
void TouchDispatcher::removeHandler(TouchHandler* handler) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->handler == handler) {
            entries_[i]->removed = true;
            entries_.erase(entries_.begin() + static_cast<long>(i));
            return;
        }
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->handler == handler; });
}

void TouchDispatcher::removeAllHandlers() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

bool TouchDispatcher::deliverable(TouchHandler* h) {
    Node* n = h->touchNode();
    if (!n || !n->isRunning()) return false;
    // One hidden ancestor is enough to rule the handler out.
    for (Node* p = n; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void TouchDispatcher::touchesBegan(int id, Vec2 p, TouchKind kind) { begin(id, p, kind); }

void TouchDispatcher::alternateTap(Vec2 p) {
    begin(kAlternateTapId, p, TouchKind::Alternate);
    touchesEnded(kAlternateTapId, p);
}

void TouchDispatcher::begin(int id, Vec2 p, TouchKind kind) {
    // An id that is still down is cancelled first, even while disabled, so its old claims do not
    // mix with the new touch.
    if (touches_.count(id)) touchesCancelled(id, p);
    if (!enabled_) return;
    Touch& touch = touches_[id] = Touch(id, p);
    touch.setKind(kind);
    scratch_.assign(entries_.begin(), entries_.end());
    // Moving the buffer out lets a nested dispatch fill its own; handing it back at the end reuses
    // the capacity.
    auto snapshot = std::move(scratch_);
    for (auto& e : snapshot) {
        if (e->removed || !deliverable(e->handler)) continue;
        // Holds the node through the callback, which may drop the last other reference to it.
        std::shared_ptr<Node> keep = e->handler->touchNode()->weak_from_this().lock();
        Touch copy = touch;
        if (!e->handler->touchBegan(copy)) continue;
        // A handler that removed itself while claiming gets nothing more of the touch, but a
        // swallowing one still hides it from those below (a popup closed by a tap).
        if (!e->removed) e->claimed.push_back(id);
        if (e->swallows) break;
    }
    snapshot.clear();
    scratch_ = std::move(snapshot);
}

bool TouchDispatcher::scrollWheel(Vec2 p, Vec2 delta) {
    if (!enabled_) return false;
    scratch_.assign(entries_.begin(), entries_.end());
    auto snapshot = std::move(scratch_);
    bool taken = false;
    for (auto& e : snapshot) {
        if (e->removed || !deliverable(e->handler)) continue;
        std::shared_ptr<Node> keep = e->handler->touchNode()->weak_from_this().lock();
        // Claims and the swallow flag play no part here: the first handler to return true ends the
        // walk.
        if ((taken = e->handler->touchWheel(p, delta))) break;
    }
    snapshot.clear();
    scratch_ = std::move(snapshot);
    return taken;
}

// Neither enabled_ nor deliverable is consulted, so a claimed touch is still followed through
// after its node is hidden.
void TouchDispatcher::deliver(int id, Vec2 p, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(p);
    Touch touch = it->second;
    // Forgotten before the callbacks, so a handler that calls cancelAll does not get this touch a
    // second time.
    if (phase != Phase::Moved) touches_.erase(it);
    scratch_.assign(entries_.begin(), entries_.end());
    auto snapshot = std::move(scratch_);
    for (auto& e : snapshot) {
        if (e->removed) continue;
        auto c = std::find(e->claimed.begin(), e->claimed.end(), id);
        if (c == e->claimed.end()) continue;
        if (phase != Phase::Moved) e->claimed.erase(c);
        Node* node = e->handler->touchNode();
        std::shared_ptr<Node> keep = node ? node->weak_from_this().lock() : nullptr;
        Touch copy = touch;
        switch (phase) {
            case Phase::Moved: e->handler->touchMoved(copy); break;
            case Phase::Ended: e->handler->touchEnded(copy); break;
            case Phase::Cancelled: e->handler->touchCancelled(copy); break;
        }
        if (e->swallows) break;
    }
    snapshot.clear();
    scratch_ = std::move(snapshot);
}

void TouchDispatcher::touchesMoved(int id, Vec2 p) { deliver(id, p, Phase::Moved); }
void TouchDispatcher::touchesEnded(int id, Vec2 p) { deliver(id, p, Phase::Ended); }
void TouchDispatcher::touchesCancelled(int id, Vec2 p) { deliver(id, p, Phase::Cancelled); }

void TouchDispatcher::cancelAll() {
    // Cancelling erases from touches_, so the ids are copied out before the loop.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, t] : touches_) down.emplace_back(id, t.getLocation());
    for (auto& [id, p] : down) touchesCancelled(id, p);
}

}  // namespace ember
