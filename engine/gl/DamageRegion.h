// Pixels of a frame that must be redrawn, as a few boxes: what changed since a picture, or the
// union of what changed over the last few pictures (a swap chain's older buffer). Boxes never
// overlap, so their areas add up; boxes that overlap or touch become one, and past kMaxBoxes the
// two whose joint box wastes least are joined. Holds no heap memory: a frame's region is copied
// into the history and handed to the host every frame.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace ember {

// Pixels of a frame, counted from its bottom left as GL counts them.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int64_t area() const { return empty() ? 0 : int64_t{w} * h; }
    PixelBox intersect(const PixelBox& o) const;
    PixelBox unite(const PixelBox& o) const;  // the smallest box holding both (an empty one adds nothing)
    bool operator==(const PixelBox& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

class DamageRegion {
public:
    static constexpr size_t kMaxBoxes = 4;

    DamageRegion() = default;
    explicit DamageRegion(const PixelBox& box) { add(box); }

    void add(const PixelBox& box);
    void add(const DamageRegion& other);
    void clear() { count_ = 0; }
    // Every box cut to `area` (boxes that fall outside it go).
    DamageRegion intersect(const PixelBox& area) const;

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    const PixelBox* begin() const { return boxes_.data(); }
    const PixelBox* end() const { return boxes_.data() + count_; }
    const PixelBox& operator[](size_t i) const { return boxes_[i]; }
    PixelBox bounds() const;
    int64_t area() const;

private:
    void remove(size_t i) { boxes_[i] = boxes_[--count_]; }
    std::array<PixelBox, kMaxBoxes + 1> boxes_{};
    size_t count_ = 0;
};

}  // namespace ember
