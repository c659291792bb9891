// The back key (a phone's back button, Escape in a desktop window) and the other keys a host
// sends (Keys.h: arrows, Tab, Enter and the board's keys), owned by the director.
//
// A key press goes to one handler: the first, in order, whose node is running and visible (with
// every ancestor visible) and that takes it. Handlers are ordered by priority, lower values
// first; among equal priorities the one registered last goes first, so a popup added over a
// screen answers the key before the screen does. Handlers may be added or removed while one is
// called: the dispatch works on a snapshot and keeps the handler's node alive meanwhile.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Keys.h"

namespace ember {

class Node;

class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    // True when the handler took the key (nothing after it sees the press).
    virtual bool keyBack() = 0;
    // Any other key; true when the handler took it. The default takes none.
    virtual bool keyDown(Key) { return false; }
    // The node whose running and visible state gates delivery.
    virtual Node* keypadNode() = 0;
};

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Adding a handler again moves it to the front of its priority.
    void addHandler(KeypadHandler* handler, int priority = 0);
    void removeHandler(KeypadHandler* handler);
    bool hasHandler(const KeypadHandler* handler) const;

    // One press of the back key; true when a handler took it.
    bool keyBack();
    // One press of another key; true when a handler took it.
    bool keyDown(Key key);

private:
    // Offers a press to each handler in order until one takes it.
    bool offer(const std::function<bool(KeypadHandler&)>& press);
    struct Entry {
        KeypadHandler* handler = nullptr;
        int priority = 0;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace ember
