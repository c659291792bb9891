// The mouse's buttons as the touches a desktop player means by them. One touch at a time: the
// left button is a finger, the right one the alternate touch (a flag, or a chord on a number),
// the middle one a chord. The left and right pressed together are a chord as well: the touch the
// first of them began is cancelled (never a tap) and a chord begins where the pointer is; the
// first of the two to go up ends it, and the other's release does nothing. Any other button
// pressed while a touch is held is passed over, its release too.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Touch.h"

namespace minehost {

class SurfaceClient;

class MouseButtons {
public:
    enum Button : unsigned { kLeft = 1, kRight = 2, kMiddle = 4 };

    explicit MouseButtons(SurfaceClient& client) : client_(client) {}

    // Frame pixels, origin at the top left.
    void press(Button button, ember::Vec2 px);
    void move(ember::Vec2 px);
    void release(Button button, ember::Vec2 px);
    // The touch held is over without a tap, at the last point it had (the pointer left the
    // window, the window lost its focus).
    void cancel();
    bool holding() const { return touch_ != 0; }

private:
    static ember::TouchKind kindOf(unsigned buttons);
    SurfaceClient& client_;
    unsigned touch_ = 0;  // the buttons that make the touch held; 0: none
    ember::Vec2 last_;
};

}  // namespace minehost
