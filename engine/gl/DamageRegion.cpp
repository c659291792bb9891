#include "engine/gl/DamageRegion.h"

#include <algorithm>

namespace ember {

PixelBox PixelBox::intersect(const PixelBox& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelBox PixelBox::unite(const PixelBox& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Overlapping or sharing an edge: one box draws them in one pass at no extra pixel.
bool overlapsOrTouches(const PixelBox& a, const PixelBox& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

void DamageRegion::add(const PixelBox& box) {
    if (box.empty()) return;
    PixelBox grown = box;
    // A joined box may reach boxes that neither part reached: look again until none is reached.
    for (size_t i = 0; i < count_;) {
        if (overlapsOrTouches(boxes_[i], grown)) {
            grown = grown.unite(boxes_[i]);
            remove(i);
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_[count_++] = grown;
    if (count_ <= kMaxBoxes) return;
    // One too many: join the pair whose joint box adds the fewest pixels, then settle overlaps.
    size_t bestA = 0, bestB = 1;
    int64_t bestWaste = -1;
    for (size_t a = 0; a < count_; ++a)
        for (size_t b = a + 1; b < count_; ++b) {
            const int64_t waste = boxes_[a].unite(boxes_[b]).area() - boxes_[a].area() - boxes_[b].area();
            if (bestWaste < 0 || waste < bestWaste) {
                bestWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    const PixelBox joined = boxes_[bestA].unite(boxes_[bestB]);
    remove(bestB);  // bestB > bestA: removing it leaves bestA where it is
    remove(bestA);
    add(joined);
}

void DamageRegion::add(const DamageRegion& other) {
    for (const PixelBox& b : other) add(b);
}

DamageRegion DamageRegion::intersect(const PixelBox& area) const {
    DamageRegion cut;
    for (const PixelBox& b : *this) cut.add(b.intersect(area));
    return cut;
}

PixelBox DamageRegion::bounds() const {
    PixelBox all;
    for (const PixelBox& b : *this) all = all.unite(b);
    return all;
}

int64_t DamageRegion::area() const {
    int64_t sum = 0;
    for (const PixelBox& b : *this) sum += b.area();
    return sum;
}

}  // namespace ember
