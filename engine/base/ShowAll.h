// The show-all policy: the design area is scaled uniformly by the smaller of the two frame/design
// ratios and centred in the frame, leaving black bars on two sides when the aspect ratios differ.
// The one computation both touches (the director maps frame pixels to design units) and drawing
// (the GL renderer's viewport) use, so a tap and the pixel under it can never drift apart.
#pragma once
#include <algorithm>

#include "engine/base/Geometry.h"

namespace ember {

struct ShowAllViewport {
    float scale = 1;   // pixels per design unit, both axes
    Rect pixels;       // where the design area lies in the frame; centred, so its y is the same
                       // counted from the top or from the bottom
};

// A frame or design of no area maps one to one onto the whole frame.
inline ShowAllViewport showAllViewport(Size design, Size frame) {
    ShowAllViewport v;
    v.pixels = Rect(0, 0, std::max(frame.width, 0.f), std::max(frame.height, 0.f));
    if (!(design.width > 0 && design.height > 0 && frame.width > 0 && frame.height > 0)) return v;
    v.scale = std::min(frame.width / design.width, frame.height / design.height);
    const float w = design.width * v.scale, h = design.height * v.scale;
    v.pixels = Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
    return v;
}

inline ShowAllViewport showAllViewport(Size design, int frameWidth, int frameHeight) {
    return showAllViewport(design, Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight)));
}

}  // namespace ember
