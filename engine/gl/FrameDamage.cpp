#include "engine/gl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ember {

namespace {

// Bit for bit: a vertex that moved by the least float step moves its pixels too.
bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.content == b.content && a.blend == b.blend && a.clip == b.clip &&
           std::memcmp(&a.quad, &b.quad, sizeof(Quad)) == 0;
}

// The pixels a quad can touch: its corners' box, a pixel wider on every side than rounding
// could reach, inside its clip.
PixelBox reach(const DrawItem& item, const ShowAllViewport& v) {
    const Vertex* corners[] = {&item.quad.bl, &item.quad.br, &item.quad.tl, &item.quad.tr};
    float x0 = corners[0]->x, x1 = x0, y0 = corners[0]->y, y1 = y0;
    for (const Vertex* c : corners) {
        x0 = std::min(x0, c->x);
        x1 = std::max(x1, c->x);
        y0 = std::min(y0, c->y);
        y1 = std::max(y1, c->y);
    }
    const float px0 = v.pixels.minX() + x0 * v.scale, px1 = v.pixels.minX() + x1 * v.scale;
    const float py0 = v.pixels.minY() + y0 * v.scale, py1 = v.pixels.minY() + y1 * v.scale;
    // A corner that is no number (or far off) may touch anything inside the clip.
    if (!std::isfinite(px0) || !std::isfinite(px1) || !std::isfinite(py0) || !std::isfinite(py1) ||
        std::fabs(px0) > 1e8f || std::fabs(px1) > 1e8f || std::fabs(py0) > 1e8f || std::fabs(py1) > 1e8f)
        return item.clip;
    // Example: px 20.6 to 40.6 gives 19 to 42, a width of 23. The 1e8 limit above keeps these
    // casts within int.
    const int ix0 = static_cast<int>(std::floor(px0)) - 1, iy0 = static_cast<int>(std::floor(py0)) - 1;
    const int ix1 = static_cast<int>(std::ceil(px1)) + 1, iy1 = static_cast<int>(std::ceil(py1)) + 1;
    return PixelBox{ix0, iy0, ix1 - ix0, iy1 - iy0}.intersect(item.clip);
}

}  // namespace

void FrameDamage::add(const Quad& quad, uint64_t content, Blend blend, const PixelBox& clip) {
    current_.push_back({quad, content, blend, clip});
}

DamageRegion FrameDamage::changed(const ShowAllViewport& viewport, const PixelBox& area) const {
    size_t head = 0;
    const size_t common = std::min(last_.size(), current_.size());
    while (head < common && sameItem(last_[head], current_[head])) ++head;
    size_t tail = 0;
    while (tail < common - head && sameItem(last_[last_.size() - 1 - tail], current_[current_.size() - 1 - tail])) ++tail;
    DamageRegion region;
    for (size_t i = head; i + tail < last_.size(); ++i) region.add(reach(last_[i], viewport).intersect(area));
    for (size_t i = head; i + tail < current_.size(); ++i) region.add(reach(current_[i], viewport).intersect(area));
    return region;
}

void FrameDamage::keep() {
    // Swapping hands the old list's storage to the next frame, so its capacity is reused.
    last_.swap(current_);
    current_.clear();
    known_ = true;
}

void FrameDamage::forget() {
    last_.clear();
    known_ = false;
}

}  // namespace ember
