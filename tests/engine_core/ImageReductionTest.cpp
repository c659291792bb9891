// The texel density an image gets for a frame's scale, and the reduction itself: block averages of
// premultiplied pixels, a partial last block made of the image's own edge.
#include <gtest/gtest.h>

#include "engine/render/TexelDensity.h"

namespace ember {
namespace {

TEST(ImageReduction, ReductionNeverLeavesFewerTexelsThanScreenPixels) {
    struct Case {
        float scale;
        int reduction;
    } cases[] = {
        {1.3333f, 0},           // 1080 x 1920 phone: the full design pixels
        {1.0f, 0},              // 810 x 1438 window
        {0.6f, 0},              // 486 wide: half would be too few
        {0.5f, 1},              // 405 x 719 window
        {405.f / 810.f, 1},     // the same, as the viewport computes it
        {0.3f, 1},              // a quarter would be too few
        {0.25f, 2},
        {0.01f, kMaxTexelReduction},
        {0.0f, 0},              // no frame yet: nothing to go by
    };
    for (const Case& c : cases) {
        const int k = texelReductionForScale(c.scale);
        EXPECT_EQ(k, c.reduction) << "scale " << c.scale;
        if (c.scale > 0 && c.scale <= 1 && k < kMaxTexelReduction) {  // the art has no more than full
            EXPECT_GE(1.0f / static_cast<float>(1 << k), c.scale);
        }
    }
    EXPECT_EQ(reducedSide(810, 1), 405);
    EXPECT_EQ(reducedSide(1437, 1), 719) << "a partial last texel counts";
    EXPECT_EQ(reducedSide(5, 2), 2);
    EXPECT_EQ(reducedSide(7, 0), 7);
}

TEST(ImageReduction, BlocksAverageAndAPartialEdgeRepeatsTheImagesOwnPixels) {
    // 3 x 2: a red/blue pair, then a half-transparent white column on the right.
    const uint8_t px[] = {
        255, 0, 0, 255, 0, 0, 255, 255, 128, 128, 128, 128,
        255, 0, 0, 255, 0, 0, 255, 255, 128, 128, 128, 128,
    };
    const std::vector<uint8_t> half = reduceImage(px, 3, 2, 1);
    ASSERT_EQ(half.size(), 2u * 1 * 4);
    const std::vector<uint8_t> mixed = {128, 0, 128, 255};
    EXPECT_EQ(std::vector<uint8_t>(half.begin(), half.begin() + 4), mixed) << "red and blue average to purple";
    const std::vector<uint8_t> edge = {128, 128, 128, 128};
    EXPECT_EQ(std::vector<uint8_t>(half.begin() + 4, half.end()), edge) << "the edge column stands alone, no black";

    EXPECT_EQ(reduceImage(px, 3, 2, 0), std::vector<uint8_t>(std::begin(px), std::end(px))) << "step 0 copies";
    EXPECT_FALSE(isOpaque(px, 6));
    EXPECT_TRUE(isOpaque(px, 2)) << "the first row's opaque pair";
    EXPECT_EQ(dropAlpha(px, 2), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace ember
