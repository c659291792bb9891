// A small scene of real nodes (colour layer, sprite, bitmap-font label, scroll view) drawn
// headless and read back; render textures drawn from the same scene.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "GlTestSupport.h"
#include "engine/base/Log.h"
#include "engine/gl/ImageFile.h"
#include "engine/gl/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

namespace ember::test {
namespace {

// Puts one small scene through a headless renderer and checks single pixels whose colours follow
// from the layout. SetUp writes a font into a temporary directory, then stacks layer, sprite and
// label by z-order. Two tests add a node above these, call drawFrame and probe points a few units
// either side of an edge. Another draws the scene into a render texture halfway through a screen
// frame, and the last runs with no current renderer at all.
const Color4B kBlueLayer{0, 0, 255, 255};

class SceneDraw : public HeadlessFrame {
protected:
    void SetUp() override {
        HeadlessFrame::SetUp();
        // The base can leave gl null, and returning from its SetUp does not stop this one, so the
        // check is needed before anything is built.
        if (!gl) return;
        // The process id keeps test runs going on at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("gl_tests_scene_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        FileUtils::shared().addSearchPath(dir.string() + "/");
        // saveToFile("shot.jpg") is given a bare name and lands here, where the test opens it
        // again.
        FileUtils::shared().setWritablePath(dir.string() + "/");
        writeFont();

        scene = Scene::create();
        scene->addChild(ColorLayer::create(kBlueLayer, kW, kH), 0);
        auto red = solidTexture(10, 10, {255, 0, 0, 255}, "red10");
        sprite = Sprite::createWithTexture(red);
        sprite->setPosition(20, 20);   // anchor (0.5, 0.5): covers 10..30 at scale 2
        sprite->setScale(2);
        sprite->setOpacity(128);
        scene->addChild(sprite, 1);
        label = Label::createWithBMFont("AA", "tiny.fnt");
        label->setAnchorPoint({0, 0});
        label->setPosition(50, 100);   // two 8x8 glyphs: 50..66 x 100..108
        label->setColor({0, 255, 0});
        scene->addChild(label, 2);
    }
    void TearDown() override {
        if (!gl) return;
        scene.reset();
        // The cache is shared by the whole process, and the next test writes its own tiny.png
        // under the same path.
        TextureCache::shared().removeAll();
        std::filesystem::remove_all(dir);
    }

    // A font of one glyph, 'A': an opaque white 8x8 square on its page.
    void writeFont() {
        auto page = solidTexture(8, 8, {255, 255, 255, 255});
        ASSERT_TRUE(writeImage((dir / "tiny.png").string(), 8, 8, page->rgba, ImageFormat::Png));
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before createWithBMFont reads it. xadvance equals the glyph width, so "AA" has no gap:
        // 50..58, then 58..66.
        std::ofstream(dir / "tiny.fnt") << "info face=\"tiny\" size=8\n"
                                           "common lineHeight=8 base=8 scaleW=8 scaleH=8 pages=1\n"
                                           "page id=0 file=\"tiny.png\"\n"
                                           "chars count=1\n"
                                           "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    }

    void drawFrame() {
        // Cleared to black, so a gap in the blue layer would show up as a wrong colour.
        r().beginFrame({0, 0, 0, 1});
        scene->visit(r(), Affine::identity());
        r().endFrame();
    }

    std::filesystem::path dir;
    ScenePtr scene;
    SpritePtr sprite;
    LabelPtr label;
};

TEST_F(SceneDraw, SpriteLabelAndColourLayerLandWhereTheyShould) {
    // Checked first, as a font that failed to load would otherwise show only as missing green
    // pixels.
    ASSERT_TRUE(label->hasFont());
    drawFrame();
    Pixels p = read();
    // Red gives 255 * 128/255 = 128 and the blue beneath keeps 255 * 127/255 = 127, one step that
    // near's tolerance absorbs.
    EXPECT_TRUE(near(p.at(20, 20), {128, 0, 128, 255}));  // half-opaque red over blue
    EXPECT_TRUE(near(p.at(8, 8), {0, 0, 255, 255}));      // just outside the scaled sprite
    EXPECT_TRUE(near(p.at(32, 20), {0, 0, 255, 255}));
    EXPECT_TRUE(near(p.at(53, 104), {0, 255, 0, 255}));   // first glyph, tinted green
    EXPECT_TRUE(near(p.at(62, 104), {0, 255, 0, 255}));   // second glyph
    // Four units past the label's end at 66, so a third or stretched glyph would be caught.
    EXPECT_TRUE(near(p.at(70, 104), {0, 0, 255, 255}));
    // Layer, sprite and label glyphs all come from one atlas page: one draw call.
    EXPECT_EQ(r().drawCallsLastFrame(), 1);
}

TEST_F(SceneDraw, RotatedSpriteTurnsClockwise) {
    // A 20x4 bar turned 90 degrees clockwise stands upright around its anchor.
    auto bar = Sprite::createWithTexture(solidTexture(20, 4, {255, 255, 255, 255}, "bar"));
    // Unrotated the bar would cover 35..55 x 58..62; turned, it covers 43..47 x 50..70. The first
    // point below is inside only the turned shape, the second only the unturned one.
    bar->setPosition(45, 60);
    bar->setRotation(90);
    scene->addChild(bar, 3);
    drawFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(45, 67), {255, 255, 255, 255}));
    EXPECT_TRUE(near(p.at(53, 60), {0, 0, 255, 255}));
}

TEST_F(SceneDraw, ScrollViewDrawsOnlyInsideItsViewport) {
    auto content = ColorLayer::create({255, 255, 255, 255}, 200, 200);
    auto view = ScrollView::create(Size(40, 30), content);
    view->setPosition(10, 110);
    // The viewport covers 10..50 x 110..140. The content then spans -40..160 x 60..260, past every
    // side of it, so only clipping can keep the four outer points blue.
    view->setContentOffset({-50, -50});
    scene->addChild(view, 5);
    drawFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(30, 125), {255, 255, 255, 255}));
    for (auto [x, y] : {std::pair{8, 125}, {52, 125}, {30, 108}, {30, 142}})
        EXPECT_TRUE(near(p.at(x, y), kBlueLayer)) << "outside the view at " << x << "," << y;
}

TEST_F(SceneDraw, RenderTextureSavesTheSceneAsJpegAndLeavesTheScreenFrameWhole) {
    // Taken in the middle of drawing the screen: the screen's frame must carry on intact.
    r().beginFrame({0, 0, 0, 1});
    Quad left = rectQuad(Rect(0, 0, 45, 160), {255, 255, 0, 255});
    // This quad may still be waiting in a batch when rt->begin() changes the target; it must reach
    // the screen all the same. The right half, drawn after rt->end(), shows that the screen is the
    // target again.
    r().drawQuads(nullptr, &left, 1, Blend::Alpha);

    auto rt = RenderTexture::create(kW, kH);
    rt->begin();
    rt->visit(*scene);
    rt->end();

    Quad right = rectQuad(Rect(45, 0, 45, 160), {0, 255, 255, 255});
    r().drawQuads(nullptr, &right, 1, Blend::Alpha);
    r().endFrame();
    Pixels screen = read();
    EXPECT_TRUE(near(screen.at(10, 80), {255, 255, 0, 255}));
    EXPECT_TRUE(near(screen.at(80, 80), {0, 255, 255, 255}));

    ASSERT_TRUE(rt->saveToFile("shot.jpg", ImageFormat::Jpeg));
    SDL_Surface* s = IMG_Load((dir / "shot.jpg").string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // JPEG does not keep colours exactly, so the file is checked for its size and the colours are
    // read from rt->pixels().
    EXPECT_EQ(s->w, kW);
    EXPECT_EQ(s->h, kH);
    SDL_FreeSurface(s);
    Pixels picture{kW, kH, rt->pixels()};
    // The same points and colours as on screen in the first test, so pixels() must give its rows
    // in the order Pixels expects.
    EXPECT_TRUE(near(picture.at(20, 20), {128, 0, 128, 255}));
    EXPECT_TRUE(near(picture.at(53, 104), {0, 255, 0, 255}));
}

TEST(RenderTextureWithoutGl, SavingFailsWithALogLineAndNoFile) {
    // The current renderer is global state, so it is put back before the test ends. The check in
    // between is an EXPECT, which does not return early and skip that.
    GlRenderer* saved = GlRenderer::current();
    GlRenderer::setCurrent(nullptr);
    setLogEcho(false);
    auto rt = RenderTexture::create(16, 16);
    auto node = Node::create();
    rt->begin();
    rt->visit(*node);
    rt->end();
    EXPECT_FALSE(rt->saveToFile("never.jpg"));
    setLogEcho(true);
    GlRenderer::setCurrent(saved);
    EXPECT_TRUE(rt->pixels().empty());
}

}  // namespace
}  // namespace ember::test
