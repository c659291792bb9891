// The few boxes a frame redraws: whatever boxes go in, every pixel of them is in the region, the
// region's boxes never overlap (so a pixel is cleared and drawn once) and there are at most four.
#include "engine/gl/DamageRegion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ember {
namespace {

// The right and bottom edges lie outside a box, as in the loops that call this: x 10 with w 5
// holds 10 to 14.
bool covers(const DamageRegion& region, int x, int y) {
    for (const PixelBox& b : region)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
    return false;
}

TEST(DamageRegion, HoldsEveryPixelAddedInAFewBoxesThatNeverOverlap) {
    // A fixed seed gives the same boxes on each run, so the round a failure prints can be
    // replayed.
    std::mt19937 random(7);
    // A size may be 0, so empty boxes go in too; the region must not keep them.
    std::uniform_int_distribution<int> place(0, 60), size(0, 12);
    for (int round = 0; round < 300; ++round) {
        DamageRegion region;
        std::vector<PixelBox> added;
        // Runs from 1 to 9 and starts over, so later rounds of each cycle can add more boxes than
        // the region may hold.
        const int count = 1 + round % 9;
        for (int i = 0; i < count; ++i) {
            added.push_back({place(random), place(random), size(random), size(random)});
            region.add(added.back());
        }
        ASSERT_LE(region.size(), DamageRegion::kMaxBoxes);
        for (size_t a = 0; a < region.size(); ++a) {
            ASSERT_FALSE(region[a].empty());
            for (size_t b = a + 1; b < region.size(); ++b) ASSERT_TRUE(region[a].intersect(region[b]).empty()) << round;
        }
        for (const PixelBox& box : added)
            for (int y = box.y; y < box.y + box.h; ++y)
                for (int x = box.x; x < box.x + box.w; ++x) ASSERT_TRUE(covers(region, x, y)) << round;
    }
}

TEST(DamageRegion, JoinsWhatTouchesAndKeepsApartWhatIsFar) {
    // The area counts the joined boxes, gaps included: the overlapping pair becomes 15 x 15 = 225,
    // though it covers only 175 pixels, and the corners at x 0 and x 4 become one box of 6 x 2 =
    // 12.
    struct Case { const char* name; std::vector<PixelBox> boxes; size_t size; int64_t area; };
    for (const Case& c : std::vector<Case>{
             {"nothing", {{5, 5, 0, 3}, {1, 1, 4, -1}}, 0, 0},
             {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 1, 225},
             {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 1, 200},
             {"a clock and a panel", {{0, 0, 10, 10}, {300, 600, 20, 10}}, 2, 300},
             {"five corners: the nearest two joined", {{0, 0, 2, 2}, {100, 0, 2, 2}, {0, 100, 2, 2}, {100, 100, 2, 2}, {4, 0, 2, 2}},
              4, 3 * 4 + 12}}) {
        SCOPED_TRACE(c.name);
        DamageRegion region;
        for (const PixelBox& b : c.boxes) region.add(b);
        EXPECT_EQ(region.size(), c.size);
        EXPECT_EQ(region.area(), c.area);
    }
}

}  // namespace
}  // namespace ember
