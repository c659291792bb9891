// The keyboard's way through the buttons of one layer (a screen, a popup): Tab and Shift+Tab step
// through them in reading order (top row first, then left to right, wrapping round), an arrow
// goes to the nearest button that way, Enter (Select) presses the focused one. Only what a tap
// could press takes part: visible, enabled items of running, visible, enabled menus under the
// root. A FocusRing (a child of the focused button) stands around it; while it is hidden
// (nothing focused yet, or a pointer was used since) a key only shows it.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/FocusRing.h"
#include "engine/scene/Keys.h"
#include "engine/scene/Menu.h"

namespace ember {

class FocusChain {
public:
    // Above whatever the button holds.
    static constexpr int kRingZ = 1 << 20;

    // The root is the layer that owns the chain (its buttons are the ones under it).
    explicit FocusChain(Node& root) : root_(root) {}

    // True when the chain used the key: an arrow, Tab, Shift+Tab, or Select, with at least one
    // button to act on. Select presses the focused button last of all: the press may replace
    // the screen (and this chain with it).
    bool handle(Key key);
    // The ring is shown around a button that is still there.
    bool hasFocus() const;
    // Nothing focused, the ring hidden (the keys went elsewhere, e.g. back to a board).
    void clear();
    // What takes part, in reading order.
    std::vector<MenuItem*> items() const;
    // The focused item, or null.
    MenuItem* focused() const;

private:
    void focus(MenuItem* item);
    static MenuItem* nearest(const std::vector<MenuItem*>& items, const MenuItem* from, Key arrow);

    Node& root_;
    std::weak_ptr<Node> current_;
    std::shared_ptr<FocusRing> ring_;
};

}  // namespace ember
