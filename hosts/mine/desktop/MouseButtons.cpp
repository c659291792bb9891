#include "hosts/mine/desktop/MouseButtons.h"

#include "hosts/mine/desktop/DesktopWindow.h"

namespace minehost {

ember::TouchKind MouseButtons::kindOf(unsigned buttons) {
    if (buttons == kLeft) return ember::TouchKind::Plain;
    if (buttons == kRight) return ember::TouchKind::Alternate;
    return ember::TouchKind::Chord;  // the middle button, or the left and right together
}

void MouseButtons::press(Button button, ember::Vec2 px) {
    const bool joins = (touch_ == kLeft && button == kRight) || (touch_ == kRight && button == kLeft);
    if (touch_ == 0) {
        touch_ = button;
    } else if (joins) {
        // The other of left and right joins the one held: from now on a chord.
        client_.touchCancel(last_);
        touch_ = kLeft | kRight;
    } else {
        return;
    }
    last_ = px;
    client_.touchBeginAs(px, kindOf(touch_));
}

void MouseButtons::move(ember::Vec2 px) {
    if (touch_ == 0) return;
    last_ = px;
    client_.touchMove(px);
}

void MouseButtons::release(Button button, ember::Vec2 px) {
    if ((touch_ & button) == 0) return;
    touch_ = 0;
    client_.touchEnd(px);
}

void MouseButtons::cancel() {
    if (touch_ == 0) return;
    touch_ = 0;
    client_.touchCancel(last_);
}

}  // namespace minehost
