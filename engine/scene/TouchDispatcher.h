// One-by-one touch dispatch (owned by the director).
//
// Handlers are ordered by priority, lower values first. Among equal priorities the handler
// registered last goes first (so a child that enters after its parent layer, or a layer added
// on top later, sees the touch before the ones below it).
// A handler claims a touch by returning true from touchBegan; it then receives moved, ended
// and cancelled for that touch. A swallowing handler that claims a touch hides it from every
// handler after it, also when it removed itself while claiming. Only handlers whose node is running and visible, with every ancestor
// visible, are offered a new touch.
// Handlers may be added or removed during a dispatch: the dispatch works on a snapshot and
// keeps the handler's node alive while it is called; a removed handler is not called again.
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Touch.h"

namespace ember {

class Node;

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool touchBegan(Touch& touch) = 0;
    virtual void touchMoved(Touch&) {}
    virtual void touchEnded(Touch&) {}
    virtual void touchCancelled(Touch&) {}
    // The mouse wheel over a point: `delta` is how far a finger dragging there would move (design
    // units). True when the handler took it (a scroll view it scrolled, a modal layer over what
    // lies below); false, the default, passes it on. It is never a touch, so never a tap.
    virtual bool touchWheel(Vec2 /*point*/, Vec2 /*delta*/) { return false; }
    // The node whose running and visible state gates delivery.
    virtual Node* touchNode() = 0;
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler again updates its priority and swallowing.
    void addHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;
    void removeAllHandlers();

    // Input from the host, points in design units. A touch id that is already down is
    // cancelled and begun anew; moved/ended for an unknown id are ignored.
    void touchesBegan(int id, Vec2 designPoint, TouchKind kind = TouchKind::Plain);
    void touchesMoved(int id, Vec2 designPoint);
    void touchesEnded(int id, Vec2 designPoint);
    void touchesCancelled(int id, Vec2 designPoint);
    // The mouse wheel, in design units: offered to the handlers in the order of a new touch
    // until one takes it. True when one did.
    bool scrollWheel(Vec2 designPoint, Vec2 delta);
    // The alternate tap: a touch of its own id that begins and ends at the point, marked
    // alternate, so it reaches the same handlers in the same order as a tap would.
    void alternateTap(Vec2 designPoint);
    static constexpr int kAlternateTapId = -1000;
    // Cancels every touch in progress (e.g. on a scene change).
    void cancelAll();

    // While disabled (during a transition) new touches reach nobody.
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

private:
    struct Entry {
        TouchHandler* handler = nullptr;
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        std::vector<int> claimed;  // touch ids this handler claimed
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 p, Phase phase);
    void begin(int id, Vec2 p, TouchKind kind);
    void insertSorted(std::shared_ptr<Entry> e);
    static bool deliverable(TouchHandler* h);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> scratch_;
    std::unordered_map<int, Touch> touches_;
    bool enabled_ = true;
};

}  // namespace ember
