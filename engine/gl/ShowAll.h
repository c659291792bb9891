// The show-all policy: the design area is scaled uniformly by the smaller of the two frame/design
// ratios and centred in the frame, leaving black bars on two sides when the aspect ratios differ.
#pragma once
#include <algorithm>
#include "engine/base/Geometry.h"

namespace ember {

struct ShowAllViewport {
    float scale = 1;   // pixels per design unit, both axes
    Rect pixels;       // where the design area lies in the frame, origin at the bottom left
};

inline ShowAllViewport showAllViewport(Size design, int frameWidth, int frameHeight) {
    ShowAllViewport v;
    if (design.width <= 0 || design.height <= 0 || frameWidth <= 0 || frameHeight <= 0) return v;
    v.scale = std::min(frameWidth / design.width, frameHeight / design.height);
    float w = design.width * v.scale, h = design.height * v.scale;
    v.pixels = Rect((frameWidth - w) / 2, (frameHeight - h) / 2, w, h);
    return v;
}

}  // namespace ember
