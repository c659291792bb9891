// Losing the GL context: after a new one is made, the same frame must come out.
#include "GlTestSupport.h"

namespace ember::test {
namespace {

using SurfaceLoss = HeadlessFrame;

void drawScene(GlRenderer& r, const Texture& a, const Texture& b) {
    r.beginFrame({0.1f, 0.2f, 0.3f, 1});
    Quad q1 = rectQuad(Rect(5, 5, 40, 40), {255, 255, 255, 255});
    Quad q2 = rectQuad(Rect(45, 5, 40, 40), {255, 255, 255, 200});
    Quad flat = rectQuad(Rect(0, 60, 90, 30), {0, 255, 0, 128});
    r.drawQuads(&a, &q1, 1, Blend::Alpha);
    r.drawQuads(&b, &q2, 1, Blend::Alpha);
    r.pushClip(Rect(10, 0, 50, 160));
    r.drawQuads(nullptr, &flat, 1, Blend::Additive);
    r.popClip();
    r.endFrame();
}

TEST_F(SurfaceLoss, NextFrameIsTheSamePicture) {
    auto a = solidTexture(8, 8, {255, 0, 0, 255}, "a");
    auto b = solidTexture(8, 8, {0, 0, 255, 128}, "b");
    drawScene(r(), *a, *b);
    std::vector<uint8_t> before = gl->readPixels();
    uint32_t generation = r().contextGeneration();

    // Only a is handed over for re-upload; b must be noticed as stale and uploaded when drawn.
    ASSERT_TRUE(gl->surfaceLost({a}));
    EXPECT_NE(r().contextGeneration(), generation);
    EXPECT_EQ(a->gpuGeneration, r().contextGeneration());
    EXPECT_NE(b->gpuGeneration, r().contextGeneration());

    drawScene(r(), *a, *b);
    EXPECT_EQ(gl->readPixels(), before);
    EXPECT_EQ(b->gpuGeneration, r().contextGeneration());
}

TEST_F(SurfaceLoss, SurvivesRepeatedLossesAndTexturesFreedInBetween) {
    auto a = solidTexture(8, 8, {255, 0, 0, 255}, "a");
    auto b = solidTexture(8, 8, {0, 0, 255, 128}, "b");
    drawScene(r(), *a, *b);
    std::vector<uint8_t> before = gl->readPixels();
    for (int i = 0; i < 3; ++i) {
        auto doomed = solidTexture(4, 4, {1, 2, 3, 4}, "doomed");
        r().beginFrame({});
        Quad q = rectQuad(Rect(0, 0, 4, 4));
        r().drawQuads(doomed.get(), &q, 1, Blend::Alpha);
        r().endFrame();
        ASSERT_TRUE(gl->surfaceLost({a, b}));
        doomed.reset();  // its old name belongs to the lost context and must not be deleted in the new
        drawScene(r(), *a, *b);
    }
    EXPECT_EQ(gl->readPixels(), before);
}

// A texture uploaded by a renderer that is gone (its context with it) still carries that
// renderer's name for it; a later renderer must upload it again rather than use the dead name.
TEST(RendererGenerations, TextureFromAnEarlierRendererIsUploadedAgain) {
    auto red = solidTexture(4, 4, {255, 0, 0, 255}, "kept");
    auto decoy = solidTexture(4, 4, {0, 255, 0, 255}, "decoy");
    for (int round = 0; round < 2; ++round) {
        auto gl = HeadlessGl::create(8, 8, Size(8, 8));
        if (!gl) GTEST_SKIP() << "EGL surfaceless is not available on this machine";
        GlRenderer& r = gl->renderer();
        Quad q = rectQuad(Rect(0, 0, 8, 8));
        r.beginFrame({});
        // In the second round the decoy is uploaded first and may get the name red had before.
        if (round == 1) r.drawQuads(decoy.get(), &q, 1, Blend::Alpha);
        r.drawQuads(red.get(), &q, 1, Blend::Alpha);
        r.endFrame();
        Pixels p{8, 8, gl->readPixels()};
        EXPECT_TRUE(near(p.at(4, 4), {255, 0, 0, 255})) << "round " << round;
    }
}

}  // namespace
}  // namespace ember::test
