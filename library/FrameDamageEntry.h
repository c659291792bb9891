// What the last frame changed on the surface, for a host that passes it on to its compositor (a
// swap with damage): EmberRenderer.nativeFrameDamage, for the Java host and the in-process hosts.
#pragma once
#include <optional>

#include "engine/gl/DamageRegion.h"

namespace mine {

// The last frame's damage in surface pixels, counted from the bottom left as EGL counts them: at
// most a few boxes, none when the frame showed nothing new, the whole surface when the picture
// before it is unknown. Nothing (unknown: present the whole surface) before the game draws, or
// off the GL thread.
std::optional<ember::DamageRegion> lastFrameDamage();
// The damage as a host passes it on: x, y, width, height of each box into `rects`, which has room
// for `room` boxes; more boxes than that are written as the one around them all. How many boxes
// were written.
int writeDamageRects(const ember::DamageRegion& damage, int* rects, int room);
// nativeRender says whether its frame gave the surface a new picture: one that did not (nothing
// was due, or the same picture) damaged nothing, whatever frame drew before it.
void noteFrameShown(bool shown);

}  // namespace mine
