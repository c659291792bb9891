// Redrawing only what changed, on a target that keeps its picture: after every kind of change a
// screen goes through, the frame that redraws its damage shows exactly the pixels a whole redraw
// of the same screen shows; a frame that says it changed nothing shows the picture from before.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "GlTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/support/SceneChanges.h"

namespace ember::test {
namespace {

constexpr int kFrameW = 405, kFrameH = 719;  // the window's size: half a pixel per design unit

class PartialRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        gl = HeadlessGl::create(kFrameW, kFrameH, Size(810, 1438));
        if (!gl) GTEST_SKIP() << "EGL surfaceless is not available on this machine";
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("gl_tests_partial_" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        FileUtils::shared().setSearchPaths({dir.string() + "/"});
        // Every image opaque and in its own colour, the glyphs white: a change shows in pixels.
        writePng("a.png", 8, 8, {255, 0, 0, 255});
        writePng("b.png", 8, 8, {0, 255, 0, 255});
        writePng("glyphs.png", 64, 64, {255, 255, 255, 255});
        std::ofstream(dir / "glyphs.fnt") << kChangeScreenFont;
        resetDirector();
        // The renderer draws into the test's frame and is told that frame keeps its picture.
        director().setRenderer(std::shared_ptr<Renderer>(&gl->renderer(), [](Renderer*) {}));
        gl->renderer().setBufferAge(1);
        screen.build(Scene::create());
        director().runWithScene(screen.scene);
        // Apart and large enough to show at half a pixel a unit, each change in pixels of its own.
        screen.sprite->setPosition(100, 100);
        screen.sprite->setScale(3);
        screen.label->setPosition(300, 200);
        screen.menu->setPosition(100, 400);
        screen.toggle->setPosition(60, 60);
        screen.toggle->setScale(4);
        screen.scroll->setPosition(400, 900);
        // Something below and above the sprite, so that a redrawn patch must blend as before.
        auto under = Sprite::create("b.png");
        under->setScale(6);
        under->setPosition(90, 90);
        screen.scene->addChild(under, -1);
        auto over = Sprite::create("glyphs.png");
        over->setOpacity(100);
        over->setPosition(110, 110);
        screen.scene->addChild(over, 5);
        settle();
    }
    void TearDown() override {
        if (!gl) return;
        resetDirector();
        director().setRenderer(nullptr);
        TextureCache::shared().removeAll();
        FontCache::shared().removeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        gl.reset();
    }

    static Director& director() { return Director::shared(); }
    static void resetDirector() {
        Director& d = director();
        d.end();
        d.getScheduler().unscheduleAll();
        d.getActionManager().removeAllActions();
        d.getTouchDispatcher().removeAllHandlers();
        d.resume();
        d.startAnimation();
        d.setDrawEveryFrame(false);
        d.setOverlay(nullptr);
        d.setClearColor({0, 0, 0, 1});
        d.setFrameSize({kFrameW, kFrameH});
        d.setDesignResolutionSize(810, 1438);
    }
    void writePng(const std::string& name, int w, int h, Color4B c) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        std::ofstream(dir / name, std::ios::binary) << encodePng(w, h, rgba.data());
    }
    void settle() {
        for (int i = 0; i < 120 && director().mainLoop(1.f / 60); ++i) {
        }
    }
    std::vector<uint8_t> picture() { return gl->readPixels(); }
    // The same screen drawn whole, as on a target that keeps nothing.
    std::vector<uint8_t> wholeRedraw() {
        gl->renderer().setBufferAge(0);
        director().drawScene();
        std::vector<uint8_t> whole = picture();
        // Back to keeping the picture: the next frame is drawn whole once more, then kept.
        gl->renderer().setBufferAge(1);
        director().drawScene();
        return whole;
    }

    static ::testing::AssertionResult samePixels(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
        if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < got.size(); i += 4)
            if (std::memcmp(&got[i], &want[i], 4) != 0 && differ++ == 0) first = i / 4;
        if (differ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differ << " pixels differ, the first at x " << first % kFrameW
                                             << ", y " << first / kFrameW << " from the top";
    }

    std::unique_ptr<HeadlessGl> gl;
    std::filesystem::path dir;
    ChangeScreen screen;
};

TEST_F(PartialRedraw, EveryChangeRedrawnInPartShowsTheWholeRedrawsPicture) {
    const size_t count = sceneChanges(screen).size();
    for (size_t i = 0; i < count; ++i) {
        const SceneChange change = sceneChanges(screen)[i];
        SCOPED_TRACE(change.name);
        const std::vector<uint8_t> before = picture();
        change.change();
        const bool drew = director().mainLoop(1.f / 60);
        const std::vector<uint8_t> partial = picture();
        EXPECT_TRUE(samePixels(partial, wholeRedraw()));
        if (!drew) {
            EXPECT_TRUE(samePixels(partial, before)) << "a frame that changed pixels was not shown";
        }
        settle();  // whatever the change set going (an action, a scene) runs out
        EXPECT_TRUE(samePixels(picture(), wholeRedraw()));
        TearDown();
        SetUp();
        if (!gl) return;
    }
}

TEST_F(PartialRedraw, OnlyTheChangedPartIsRedrawnAndAnUnchangedFrameDrawsNothing) {
    const int full = kFrameW * kFrameH;
    auto area = [](PixelBox b) { return b.w * b.h; };
    // The label's glyph changes, as a clock's digits do: a patch around it is all that is drawn.
    screen.label->setPosition(400, 700);
    settle();
    screen.label->setString("B");
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    const PixelBox redrawn = gl->renderer().lastRedrawn();
    EXPECT_GT(area(redrawn), 0);
    EXPECT_LT(area(redrawn), full / 50);
    EXPECT_TRUE(samePixels(picture(), wholeRedraw()));
    // Set back and forth before a frame: the same picture, nothing to show.
    settle();
    screen.sprite->setOpacity(9);
    screen.sprite->setOpacity(255);
    EXPECT_FALSE(director().mainLoop(1.f / 60));
    EXPECT_TRUE(gl->renderer().lastRedrawn().empty());
    // A new size, a new surface or unknown contents: the whole frame again.
    ASSERT_TRUE(gl->resize(kFrameW, kFrameH - 1));
    screen.label->setString("A");
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(area(gl->renderer().lastRedrawn()), kFrameW * (kFrameH - 1));
}

}  // namespace
}  // namespace ember::test
