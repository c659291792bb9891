// Textures on the GPU at the density the frame shows them: half the design pixels a side in a
// frame at half scale, the full ones at full scale, uploaded again (sharper) when the frame grows.
// Sizes in design units never change, and the picture keeps its layout.
#include "GlTestSupport.h"

namespace ember::test {
namespace {

constexpr Size kDesign{810, 1438};

// Left half red, right half green; every other row of the green half black, a detail only the
// full density keeps (averaged to dark green at half).
TexturePtr stripedTexture(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = "striped";
    t->width = w;
    t->height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool left = x < w / 2;
            const uint8_t g = left ? 0 : (y % 2 ? 0 : 255);
            t->rgba.insert(t->rgba.end(), {static_cast<uint8_t>(left ? 255 : 0), g, 0, 255});
        }
    return t;
}

class TexelDensity : public ::testing::Test {
protected:
    void SetUp() override {
        gl = HeadlessGl::create(405, 719, kDesign);
        if (!gl) GTEST_SKIP() << "EGL surfaceless is not available on this machine";
    }
    GlRenderer& r() { return gl->renderer(); }
    // Draws the texture over a design rectangle and reads the frame back.
    Pixels drawn(const Texture& t, Rect where) {
        r().beginFrame({0, 0, 0, 1});
        Quad q = rectQuad(where, {255, 255, 255, 255});
        r().drawQuads(&t, &q, 1, Blend::Alpha);
        r().endFrame();
        return {gl->frameWidth(), gl->frameHeight(), gl->readPixels()};
    }
    std::unique_ptr<HeadlessGl> gl;
};

TEST_F(TexelDensity, TextureSizeFollowsTheFramesScaleAndLayoutStays) {
    EXPECT_EQ(r().textureReduction(), 1) << "405 x 719 shows the design area at half";
    struct Case {
        int w, h;
        std::pair<int, int> texels;
    } cases[] = {
        {64, 32, {32, 16}},      // packed on an atlas page
        {1100, 40, {550, 20}},   // too wide for a page even at half: a texture of its own
        {7, 5, {4, 3}},          // odd sides: a partial last texel
    };
    for (const Case& c : cases) {
        TexturePtr t = solidTexture(c.w, c.h, {0, 0, 255, 255});
        drawn(*t, Rect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h)));
        EXPECT_EQ(r().uploadedSize(*t), c.texels) << c.w << " x " << c.h;
        EXPECT_EQ(t->width, c.w) << "the size in design units is the art's";
        EXPECT_EQ(t->height, c.h);
    }

    // The picture in place: red left, green (averaged with its black rows) right, each half where
    // the full density puts it; nothing drawn past the image.
    TexturePtr striped = stripedTexture(200, 100);
    const Pixels p = drawn(*striped, Rect(100, 200, 200, 100));  // frame pixels (50, 100) .. (150, 150)
    EXPECT_TRUE(near(p.at(60, 125), {255, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(140, 125), {0, 128, 0, 255}, 4));
    EXPECT_TRUE(near(p.at(48, 125), {0, 0, 0, 255})) << "left of the image";
    EXPECT_TRUE(near(p.at(152, 125), {0, 0, 0, 255})) << "right of the image";
    EXPECT_TRUE(near(p.at(100, 152), {0, 0, 0, 255})) << "above the image";
}

TEST_F(TexelDensity, AnOddSideReducedDrawsItsEdgeNotPastIt) {
    // 5 x 5 with its last column white and the rest blue, drawn large: the last design column is
    // white right up to the image's edge, and the blue stops where it stops at full density.
    auto t = solidTexture(5, 5, {0, 0, 255, 255}, "odd");
    for (int y = 0; y < 5; ++y) {
        uint8_t* px = &t->rgba[(static_cast<size_t>(y) * 5 + 4) * 4];
        px[0] = px[1] = px[2] = 255;
    }
    r().setAtlasEnabled(false);  // a texture of its own: its coordinates are scaled at draw time
    const Pixels own = drawn(*t, Rect(0, 0, 500, 500));  // 100 design units a source pixel
    EXPECT_EQ(r().uploadedSize(*t), (std::pair<int, int>{3, 3}));
    EXPECT_TRUE(near(own.at(247, 100), {255, 255, 255, 255}, 8)) << "the white edge reaches the image's edge";
    EXPECT_TRUE(near(own.at(150, 100), {0, 0, 255, 255}, 8)) << "blue at the image's middle";
}

TEST_F(TexelDensity, AResizeToALargerFrameUploadsThemSharper) {
    TexturePtr striped = stripedTexture(200, 100);
    TexturePtr opaque = solidTexture(1100, 40, {10, 200, 30, 255}, "opaque");
    drawn(*striped, Rect(100, 200, 200, 100));
    drawn(*opaque, Rect(0, 0, 1100, 40));
    ASSERT_EQ(r().uploadedSize(*striped), (std::pair<int, int>{100, 50}));

    ASSERT_TRUE(gl->resize(810, 1438));
    EXPECT_EQ(r().textureReduction(), 0);
    const Pixels p = drawn(*striped, Rect(100, 200, 200, 100));
    EXPECT_EQ(r().uploadedSize(*striped), (std::pair<int, int>{200, 100})) << "the full design pixels now";
    // Every other row black again, as the art has it (rows 0 and 1 of the image: y = 299, 298).
    EXPECT_TRUE(near(p.at(250, 299), {0, 255, 0, 255}));
    EXPECT_TRUE(near(p.at(250, 298), {0, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(150, 250), {255, 0, 0, 255}));
    r().reloadTextures({striped, opaque});
    EXPECT_EQ(r().atlasPages(), 1u) << "the pages of the old density are given up, not kept beside";

    // And back: a smaller frame takes fewer texels again.
    ASSERT_TRUE(gl->resize(405, 719));
    drawn(*striped, Rect(100, 200, 200, 100));
    EXPECT_EQ(r().uploadedSize(*striped), (std::pair<int, int>{100, 50}));
}

TEST_F(TexelDensity, OpaqueImagesWithoutAlphaDrawTheSame) {
    // Where the driver takes RGB in three bytes a texel the renderer uploads opaque images so; the
    // picture must be the same either way.
    r().setAtlasEnabled(false);
    TexturePtr opaque = solidTexture(40, 40, {10, 200, 30, 255}, "opaque");
    TexturePtr clear = solidTexture(40, 40, {200, 10, 30, 128}, "clear");
    std::vector<Color4B> seen;
    for (bool rgb : {false, true}) {
        r().setOpaqueWithoutAlpha(rgb);
        opaque->gpuHandle = clear->gpuHandle = 0;  // uploaded anew
        Pixels a = drawn(*opaque, Rect(0, 0, 40, 40));
        Pixels b = drawn(*clear, Rect(0, 0, 40, 40));
        seen.push_back(a.at(10, 10));
        seen.push_back(b.at(10, 10));
    }
    EXPECT_TRUE(near(seen[0], {10, 200, 30, 255}));
    EXPECT_TRUE(near(seen[2], seen[0], 0));
    EXPECT_TRUE(near(seen[3], seen[1], 0)) << "a translucent image keeps its alpha";
}

}  // namespace
}  // namespace ember::test
