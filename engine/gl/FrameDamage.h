// What changed between the last picture and the one being drawn, found from the quads themselves:
// each frame's quads (with what they sample, how they blend and where they are clipped) are kept,
// and the next frame's list is compared with them. The lists agree at their start and at their
// end; the quads in between (the last frame's and this one's) are all that differ, and the
// boxes around them are the damage. Outside them every pixel is covered by the same quads in the
// same order as before, so it already shows what a full redraw would draw there: redrawing only
// the damage (cleared, every quad drawn scissored to it) gives the full redraw's picture.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/ShowAll.h"
#include "engine/gl/DamageRegion.h"
#include "engine/render/Renderer.h"

namespace ember {

// One quad as drawn: `content` names the texture's pixels (it changes whenever they could).
struct DrawItem {
    Quad quad;
    uint64_t content = 0;
    Blend blend;
    PixelBox clip;
};

class FrameDamage {
public:
    // The list the frame being drawn fills, in drawing order.
    void beginFrame() { current_.clear(); }
    void add(const Quad& quad, uint64_t content, Blend blend, const PixelBox& clip);

    // Whether the last frame's list is known (after forget() it is not until a frame is kept).
    bool known() const { return known_; }
    // The pixels where this frame differs from the last one kept (within `area`, the design
    // area's pixels); empty when it draws the same picture. Only meaningful when known().
    DamageRegion changed(const ShowAllViewport& viewport, const PixelBox& area) const;
    // This frame's list becomes the one the next is compared with.
    void keep();
    // The last picture is unknown (a new surface or size, another clear colour): the next frame
    // is drawn whole.
    void forget();

private:
    std::vector<DrawItem> last_, current_;
    bool known_ = false;
};

}  // namespace ember
