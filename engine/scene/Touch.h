// One finger on the screen, in design units (origin bottom-left).
#pragma once
#include <algorithm>

#include "engine/base/Geometry.h"

namespace ember {

// What pressed a touch. A phone has fingers only; a desktop's mouse has more buttons, and a handler
// with an action of its own for one takes the touch as that (every other handler as a plain tap).
enum class TouchKind : int {
    Plain = 0,      // a finger, the left button
    Alternate = 1,  // the right button (or a phone host's long press)
    Chord = 2,      // the middle button, or the left and right held together
};

class Touch {
public:
    // A finger that has travelled farther than this from where it came down is dragging, not
    // tapping, whether or not anything moved under it (of the order of a phone's touch slop).
    static constexpr float kSlop = 10.f;

    Touch() = default;
    Touch(int id, Vec2 p) : id_(id), location_(p), previous_(p), start_(p) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    // Whether the finger has been farther than kSlop from where it came down.
    bool isBeyondSlop() const { return travel_ > kSlop; }
    // The alternate touch (the right button, or what a phone host maps to it): a tap that a
    // handler with an alternate action may take as that, and every other handler as a plain tap.
    bool isAlternate() const { return kind_ == TouchKind::Alternate; }
    TouchKind kind() const { return kind_; }
    void setKind(TouchKind kind) { kind_ = kind; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
        travel_ = std::max(travel_, (p - start_).length());
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    float travel_ = 0;
    TouchKind kind_ = TouchKind::Plain;
};

}  // namespace ember
