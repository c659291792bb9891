// The GL renderer drawn headless and read back: colours, blending, batching, clips, letterboxing.
#include "GlTestSupport.h"

#include "engine/base/Log.h"

namespace ember::test {
namespace {

// Draws small scenes into an offscreen frame, reads the pixels back and compares them with colours
// worked out by hand. A frame goes beginFrame, drawQuads with any clips pushed around it,
// endFrame, and only then read() or drawCallsLastFrame(). At the fixture's own size one pixel is
// one design unit and y runs up, so quad and sample coordinates can be compared directly. Colours,
// blend pairs, clips and letterboxing are judged by pixels, batching by the number of draw calls;
// the viewport arithmetic is also tested alone, without a GL frame.
const Color4F kBlue{0, 0, 1, 1};

using GlRendererPixels = HeadlessFrame;

// A null texture makes a quad flat, coloured by its vertices alone. The three quads fill
// neighbouring 30-unit columns, so x = 15, 45 and 75 are their centres, well away from any edge.
TEST_F(GlRendererPixels, FlatAndTexturedQuadsTakeTintAndOpacity) {
    auto grey = solidTexture(4, 4, {200, 200, 200, 255});
    r().beginFrame(kBlue);
    Quad flat = rectQuad(Rect(0, 0, 30, 30), {255, 0, 0, 255});
    // The product is taken per channel: 200 * 255 / 255 = 200 for red, 200 * 128 / 255 = 100 for
    // green, and 0 for blue.
    Quad tinted = rectQuad(Rect(30, 0, 30, 30), {255, 128, 0, 255});  // texture x tint
    Quad halfOpaque = rectQuad(Rect(60, 0, 30, 30), {255, 255, 255, 128});
    r().drawQuads(nullptr, &flat, 1, Blend::Alpha);
    r().drawQuads(grey.get(), &tinted, 1, Blend::Alpha);
    r().drawQuads(nullptr, &halfOpaque, 1, Blend::Alpha);
    r().endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(15, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(45, 15), {200, 100, 0, 255}));
    EXPECT_TRUE(near(p.at(75, 15), {128, 128, 255, 255}));  // half white over blue
    EXPECT_TRUE(near(p.at(45, 100), {0, 0, 255, 255}));     // untouched: the clear colour
}

// The quad covers the whole frame, so each of the two texels is stretched over 80 rows. Both
// samples lie 10 rows from an edge, beyond the texel centres, so filtering does not mix the two
// colours there.
TEST_F(GlRendererPixels, ImageTopRowIsDrawnAtTheQuadsTop) {
    auto t = std::make_shared<Texture>();
    t->width = 1;
    t->height = 2;
    // Rows are stored top first: these four bytes of red are the image's upper row, which has to
    // appear at high y.
    t->rgba = {255, 0, 0, 255, /* bottom row */ 0, 255, 0, 255};
    r().beginFrame(kBlue);
    Quad q = rectQuad(Rect(0, 0, 90, 160));
    r().drawQuads(t.get(), &q, 1, Blend::Alpha);
    r().endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(45, 150), {255, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(45, 10), {0, 255, 0, 255}));
}

// Scaled-up art whose opaque texels sit next to fully transparent black ones: with straight-alpha
// filtering the edge blends towards black (a dark fringe); premultiplied, it stays red.
TEST_F(GlRendererPixels, ScaledTransparentEdgeHasNoDarkFringe) {
    auto t = std::make_shared<Texture>();
    t->width = 2;
    t->height = 1;
    t->rgba = {255, 0, 0, 255, 0, 0, 0, 0};
    // White shows the fringe best. Premultiplied, the middle is half red plus half white, so red
    // is 0.5 + 0.5 = 1. With straight alpha the filtered red of 0.5 is multiplied by the alpha of
    // 0.5 again, giving 0.25 + 0.5 = 0.75, or about 191, below the limit of 250.
    r().beginFrame({1, 1, 1, 1});
    Quad q = rectQuad(Rect(0, 0, 90, 160));
    r().drawQuads(t.get(), &q, 1, Blend::Alpha);
    r().endFrame();
    Color4B middle = read().at(45, 80);  // halfway between the two texel centres
    EXPECT_GE(middle.r, 250) << "dark fringe: red fell to " << +middle.r;
    // Green comes from the background alone: about half of it shows through, whichever way the
    // edge is filtered.
    EXPECT_NEAR(middle.g, 128, 8);
}

// The same quad is drawn twice so that the second draw has to add to the result of the first. Its
// alpha is 255, so the full 128 is added each time.
TEST_F(GlRendererPixels, AdditiveBlendAddsToWhatIsBelow) {
    r().beginFrame({0.25f, 0, 0, 1});
    Quad q = rectQuad(Rect(0, 0, 90, 160), {128, 0, 0, 255});
    r().drawQuads(nullptr, &q, 1, Blend::Additive);
    r().drawQuads(nullptr, &q, 1, Blend::Additive);
    r().endFrame();
    EXPECT_TRUE(near(read().at(45, 80), {255, 0, 0, 255}));  // 64 + 128 + 128, saturated
}

// Each pair over a known background, drawn from a texture and as a flat quad (both premultiplied
// on the way: a SRC_ALPHA source must count the alpha once, not twice).
struct BlendPixelCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Blend blend;
    // Straight alpha, as both a texture's texels and a quad's vertex colours are given.
    Color4B colour;
    Color4B expected;  // over the background (102, 153, 204)
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same namespace as the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const BlendPixelCase& c, std::ostream* os) { *os << c.name; }

// HeadlessFrame brings the test base and the GL frame; the second base only adds GetParam().
class GlRendererBlendPairs : public HeadlessFrame, public ::testing::WithParamInterface<BlendPixelCase> {};

// The colour takes two routes to the same result: in the left half it sits in the texels, in the
// right half in the vertices with no texture. A failure of just one half points to that route.
TEST_P(GlRendererBlendPairs, DrawOverAKnownBackground) {
    const BlendPixelCase& c = GetParam();
    auto texture = solidTexture(4, 4, c.colour);
    // In bytes this is 0.4 * 255 = 102, 0.6 * 255 = 153 and 0.8 * 255 = 204, the background from
    // which the expected colours are worked out.
    r().beginFrame({0.4f, 0.6f, 0.8f, 1});
    Quad textured = rectQuad(Rect(0, 0, 45, 160));
    Quad flat = rectQuad(Rect(45, 0, 45, 160), c.colour);
    r().drawQuads(texture.get(), &textured, 1, c.blend);
    r().drawQuads(nullptr, &flat, 1, c.blend);
    r().endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(20, 80), c.expected)) << "textured";
    EXPECT_TRUE(near(p.at(70, 80), c.expected)) << "flat";
}

using F = BlendFactor;
// The source is multiplied by its alpha before the factors apply. For "alpha", red is 255 *
// 128/255 + 102 * 127/255 = 128 + 51 = 179. For "multiply_by_half", the source red of 128 first
// becomes 64, then 102 * 64/255 + 102 * 127/255 = 26 + 51 = 77. One unknown factor replaces the
// whole pair: keeping its One as destination would leave green at 153 instead of 76.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GlRendererBlendPairs,
    ::testing::Values(
        BlendPixelCase{"alpha", Blend::Alpha, {255, 0, 0, 128}, {179, 76, 102, 255}},
        BlendPixelCase{"alpha_written_for_premultiplied_art", {F::One, F::OneMinusSrcAlpha}, {255, 0, 0, 128},
                       {179, 76, 102, 255}},
        BlendPixelCase{"additive", Blend::Additive, {255, 0, 0, 128}, {230, 153, 204, 255}},
        BlendPixelCase{"one_one", {F::One, F::One}, {100, 50, 25, 255}, {202, 203, 229, 255}},
        BlendPixelCase{"multiply", {F::DstColor, F::Zero}, {128, 255, 64, 255}, {51, 153, 51, 255}},
        BlendPixelCase{"multiply_by_half", {F::DstColor, F::OneMinusSrcAlpha}, {128, 255, 64, 128},
                       {77, 153, 128, 255}},
        BlendPixelCase{"multiply_from_the_destination", {F::Zero, F::SrcColor}, {128, 255, 64, 255},
                       {51, 153, 51, 255}},
        BlendPixelCase{"screen", {F::One, F::OneMinusSrcColor}, {128, 128, 128, 255}, {179, 204, 230, 255}},
        BlendPixelCase{"nothing_of_the_quad", {F::Zero, F::One}, {255, 0, 0, 255}, {102, 153, 204, 255}},
        BlendPixelCase{"no_such_factor_draws_as_alpha", {static_cast<F>(5), F::One}, {255, 0, 0, 128},
                       {179, 76, 102, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererPixels, ClipKeepsDrawingInsideItsRectangleAndNests) {
    r().beginFrame(kBlue);
    // Covers the whole frame, so wherever blue remains, the clip has held the quad back.
    Quad all = rectQuad(Rect(0, 0, 90, 160), {255, 255, 255, 255});
    r().pushClip(Rect(10, 20, 50, 50));
    r().pushClip(Rect(30, 0, 100, 100));  // intersected with the outer clip: 30..60 x 20..70
    r().drawQuads(nullptr, &all, 1, Blend::Alpha);
    r().popClip();
    r().popClip();
    // Lies outside both clips, so it would vanish if either pop failed to restore what was there
    // before.
    Quad corner = rectQuad(Rect(80, 150, 10, 10), {255, 0, 0, 255});
    r().drawQuads(nullptr, &corner, 1, Blend::Alpha);  // after the pops: unclipped
    r().endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(45, 45), {255, 255, 255, 255}));
    // Each point is ruled out by just one of the two clips: the first lies left of the inner one,
    // the other three lie inside the inner one but above, below and right of the outer one.
    // Replacing the outer clip instead of intersecting with it would paint those three.
    for (auto [x, y] : {std::pair{15, 45}, {45, 75}, {45, 15}, {65, 45}})
        EXPECT_TRUE(near(p.at(x, y), {0, 0, 255, 255})) << "at " << x << "," << y;
    EXPECT_TRUE(near(p.at(85, 155), {255, 0, 0, 255}));
}

TEST_F(GlRendererPixels, ShowAllLetterboxesWithBlackBars) {
    // The scale is the smaller of 180 / 90 = 2 and 400 / 160 = 2.5. This must be an ASSERT:
    // Pixels::at() does not check its range, and the rows read below lie outside a frame still 160
    // high.
    ASSERT_TRUE(gl->resize(180, 400));  // design 90x160 scaled by 2 = 180x320, bars of 40 above and below
    r().beginFrame(kBlue);
    Quad beyond = rectQuad(Rect(-50, -50, 300, 300), {255, 0, 0, 255});  // drawn past the design area
    r().drawQuads(nullptr, &beyond, 1, Blend::Alpha);
    r().endFrame();
    Pixels p = read();
    // The bars span rows 0 to 40 and 360 to 400. Rows 20 and 380 are their middles; 45 and 355 lie
    // just inside the picture. Black there means that neither the blue clear nor the oversized
    // quad reaches the bars.
    EXPECT_TRUE(near(p.at(90, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(90, 380), {0, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(90, 45), {255, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(90, 355), {255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(r().viewport().scale, 2.f);
}

// In the first case the width decides: 1080 / 810 = 1.3333 against 1920 / 1438 = 1.3352, which
// leaves about 1.33 pixels above and below.
TEST(ShowAllViewport, UsesTheSmallerRatioAndCentres) {
    auto v = showAllViewport({810, 1438}, 1080, 1920);
    EXPECT_FLOAT_EQ(v.scale, 1080.f / 810.f);
    EXPECT_FLOAT_EQ(v.pixels.minX(), 0.f);
    EXPECT_NEAR(v.pixels.minY(), (1920 - 1438 * 1080.f / 810.f) / 2, 1e-3);
    // Here the height decides: 719 / 1438 = 0.5, so the picture is 405 wide with 797.5 pixels on
    // either side.
    auto wide = showAllViewport({810, 1438}, 2000, 719);
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_NEAR(wide.pixels.minX(), (2000 - 405) / 2.f, 1e-3);
}

// ---- batching ----

struct BatchCase {
    // May hold spaces, as the name generator below replaces them.
    const char* name;
    // Each quad is submitted by a drawQuads call of its own, so any merging is the renderer's
    // work.
    int quads;
    bool atlas;
    int textureSize;  // both textures are square images of this many pixels
    bool alternateTexture;
    Blend otherBlend;  // every second quad's; Alpha: all the same
    // clipsDiffer has an effect only together with clipEach.
    bool clipEach, clipsDiffer;
    int expectedDrawCalls;
};

class GlRendererBatching : public HeadlessFrame, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(GlRendererBatching, CountsDrawCalls) {
    const BatchCase& c = GetParam();
    r().setAtlasEnabled(c.atlas);
    auto a = solidTexture(c.textureSize, c.textureSize, {255, 0, 0, 255}, "a");
    auto b = solidTexture(c.textureSize, c.textureSize, {0, 255, 0, 255}, "b");
    // A counter that was never reset would show double in the second frame, 24 instead of 12.
    for (int frame = 0; frame < 2; ++frame) {  // the count is per frame, not cumulative
        r().beginFrame(kBlue);
        for (int i = 0; i < c.quads; ++i) {
            // Fills the frame with 9 columns and 16 rows of 10-unit cells: quad 20 goes to column
            // 2, row 2. After 144 quads the rows wrap round and cells are drawn over again.
            Quad q = rectQuad(Rect(static_cast<float>(i % 9) * 10, static_cast<float>(i / 9 % 16) * 10, 10, 10));
            const Texture* t = c.alternateTexture && i % 2 ? b.get() : a.get();
            Blend blend = i % 2 ? c.otherBlend : Blend::Alpha;
            // Differing clips have heights of 100, 101, 102 and so on, so no two neighbouring
            // quads share one.
            if (c.clipEach) r().pushClip(Rect(0, 0, 90, c.clipsDiffer ? 100.f + static_cast<float>(i) : 160.f));
            r().drawQuads(t, &q, 1, blend);
            if (c.clipEach) r().popClip();
        }
        r().endFrame();
        EXPECT_EQ(r().drawCallsLastFrame(), c.expectedDrawCalls) << c.name << " frame " << frame;
    }
}

// A batch ends when the texture, the blend or the clip really changes. Textures sharing an atlas
// page count as one, and so do the two ways of writing the alpha pair and a clip popped and pushed
// again unchanged. The 20000 quads have to be split in two although nothing changes between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlRendererBatching,
    ::testing::Values(BatchCase{"one texture", 144, true, 2, false, Blend::Alpha, false, false, 1},
                      BatchCase{"alternating textures in one atlas", 12, true, 2, true, Blend::Alpha, false, false, 1},
                      BatchCase{"alternating textures without atlas", 12, false, 2, true, Blend::Alpha, false, false, 12},
                      BatchCase{"alternating textures too big for the atlas", 12, true, 600, true, Blend::Alpha, false, false, 12},
                      BatchCase{"alternating blends", 12, true, 2, false, Blend::Additive, false, false, 12},
                      BatchCase{"both spellings of the alpha pair", 12, true, 2, false, {F::One, F::OneMinusSrcAlpha}, false, false, 1},
                      BatchCase{"alpha and multiply", 12, true, 2, false, {F::DstColor, F::Zero}, false, false, 12},
                      BatchCase{"the same clip around each", 6, true, 2, false, Blend::Alpha, true, false, 1},
                      BatchCase{"a different clip around each", 6, true, 2, false, Blend::Alpha, true, true, 6},
                      BatchCase{"more than one index range", 20000, true, 2, false, Blend::Alpha, false, false, 2},
                      BatchCase{"nothing", 0, true, 2, false, Blend::Alpha, false, false, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "one texture" becomes
        // "one_texture". Names must still differ after this. The cast is needed because isalnum is
        // undefined for negative values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(GlRendererPixels, FlatQuadsBatchWithSpritesBetweenThem) {
    auto t = solidTexture(4, 4, {0, 255, 0, 255});
    r().beginFrame(kBlue);
    Quad flat = rectQuad(Rect(0, 0, 10, 10), {255, 0, 0, 255});
    Quad sprite = rectQuad(Rect(20, 0, 10, 10));
    // Ten submissions alternate between no texture and a texture, yet one draw call is expected: a
    // flat quad must not end the batch.
    for (int i = 0; i < 5; ++i) {
        r().drawQuads(nullptr, &flat, 1, Blend::Alpha);
        r().drawQuads(t.get(), &sprite, 1, Blend::Alpha);
    }
    r().endFrame();
    EXPECT_EQ(r().drawCallsLastFrame(), 1);
    Pixels p = read();
    EXPECT_TRUE(near(p.at(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(p.at(25, 5), {0, 255, 0, 255}));
}

// Images packed side by side in an atlas: drawn hugely scaled, an image's border must show its
// own colour, not its neighbour's (which plain packing without a gutter would filter in).
TEST_F(GlRendererPixels, AtlasNeighboursDoNotBleedIntoEachOther) {
    auto red = solidTexture(2, 2, {255, 0, 0, 255}, "red");
    auto green = solidTexture(2, 2, {0, 255, 0, 255}, "green");
    auto blue = solidTexture(2, 2, {0, 0, 255, 255}, "blue");
    r().beginFrame({});
    // Drawn only to get the three images into the atlas; green goes second so that it is packed
    // between the others.
    Quad tiny = rectQuad(Rect(0, 0, 1, 1));
    r().drawQuads(red.get(), &tiny, 1, Blend::Alpha);  // packs red, then green and blue beside it
    r().drawQuads(green.get(), &tiny, 1, Blend::Alpha);
    r().drawQuads(blue.get(), &tiny, 1, Blend::Alpha);
    r().endFrame();
    // If the images were spread over several pages, green might have no neighbour and the check
    // below would prove nothing.
    ASSERT_EQ(r().atlasPages(), 1u);
    r().beginFrame({});
    Quad whole = rectQuad(Rect(0, 0, 90, 160));
    r().drawQuads(green.get(), &whole, 1, Blend::Alpha);
    r().endFrame();
    Pixels p = read();
    // Two texels are stretched over the frame, so the corners sample the very border of the image,
    // where filtering reaches almost half a texel beyond it. The tolerance of 1 leaves no room for
    // a trace of red or blue.
    for (auto [x, y] : {std::pair{0, 0}, {89, 159}, {0, 159}, {89, 0}, {45, 80}})
        EXPECT_TRUE(near(p.at(x, y), {0, 255, 0, 255}, 1)) << "at " << x << "," << y;
}

TEST_F(GlRendererPixels, TextureWithoutPixelsDrawsWhiteAndLogsOnce) {
    // Only the echo is turned off; lines are still captured and counted below.
    setLogEcho(false);
    clearCapturedLog();
    auto broken = std::make_shared<Texture>();
    broken->name = "broken.png";
    broken->width = 4;
    broken->height = 4;  // no pixels at all
    for (int frame = 0; frame < 3; ++frame) {
        r().beginFrame(kBlue);
        Quad q = rectQuad(Rect(0, 0, 90, 160), {255, 255, 0, 255});
        // White times the tint is the tint itself, so yellow shows that white stood in for the
        // missing pixels.
        r().drawQuads(broken.get(), &q, 1, Blend::Alpha);
        r().endFrame();
    }
    setLogEcho(true);
    EXPECT_TRUE(near(read().at(45, 80), {255, 255, 0, 255}));
    EXPECT_EQ(capturedLog().size(), 1u);
}

}  // namespace
}  // namespace ember::test
