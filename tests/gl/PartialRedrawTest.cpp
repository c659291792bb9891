// Redrawing only what changed, on a target that keeps its picture and on swap chains of two and
// three buffers: after every kind of change a screen goes through, the frame that redraws its
// damage shows exactly the pixels a whole redraw of the same screen shows; a frame that says it
// changed nothing shows the picture from before; ages the renderer cannot trust redraw whole.
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>

#include "GlTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/gl/SimulatedSwapChain.h"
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
        chain = SimulatedSwapChain::create(gl->frame(), buffers);
        ASSERT_TRUE(chain);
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
        // The renderer draws into the test's frame, told before each frame how old its buffer is.
        director().setRenderer(std::shared_ptr<Renderer>(&gl->renderer(), [](Renderer*) {}));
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
        chain.reset();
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
    // One frame as a swap chain's host plays it: the buffer's age first, the picture shown after.
    bool frame() {
        gl->renderer().setBufferAge(chain->age());
        const bool drew = director().mainLoop(1.f / 60);
        if (drew) chain->present();
        return drew;
    }
    void settle() {
        for (int i = 0; i < 120 && frame(); ++i) {
        }
    }
    std::vector<uint8_t> picture() { return chain->shownPixels(); }
    // The same screen drawn whole, as on a buffer of unknown age, and shown (so the picture shown
    // before it is to be read first).
    std::vector<uint8_t> wholeRedraw() {
        gl->renderer().setBufferAge(0);
        director().drawScene();
        std::vector<uint8_t> whole = gl->readPixels();
        chain->present();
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

    int buffers = 1;
    std::unique_ptr<HeadlessGl> gl;
    std::unique_ptr<SimulatedSwapChain> chain;
    std::filesystem::path dir;
    ChangeScreen screen;
};

class PartialRedrawOnChain : public PartialRedraw, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        buffers = GetParam();
        PartialRedraw::SetUp();
    }
};

TEST_P(PartialRedrawOnChain, EveryChangeRedrawnInPartShowsTheWholeRedrawsPicture) {
    const size_t count = sceneChanges(screen).size();
    for (size_t i = 0; i < count; ++i) {
        const SceneChange change = sceneChanges(screen)[i];
        SCOPED_TRACE(change.name);
        const std::vector<uint8_t> before = picture();
        change.change();
        const bool drew = frame();
        const std::vector<uint8_t> partial = picture();
        EXPECT_TRUE(samePixels(partial, wholeRedraw()));
        if (!drew) {
            EXPECT_TRUE(samePixels(partial, before)) << "a frame that changed pixels was not shown";
        }
        settle();  // whatever the change set going (an action, a scene) runs out
        const std::vector<uint8_t> settled = picture();
        EXPECT_TRUE(samePixels(settled, wholeRedraw()));
        // Three changes in places of their own, each shown in turn, so that an older buffer
        // misses every one of them.
        screen.sprite->setOpacity(screen.sprite->getOpacity() == 255 ? 90 : 255);
        frame();
        screen.label->setColor(screen.label->getColor().g == 0 ? Color3B{255, 255, 255} : Color3B{255, 0, 0});
        frame();
        screen.item->setPosition(screen.item->getPosition().x + 30, 700);
        frame();
        const std::vector<uint8_t> afterThree = picture();
        EXPECT_TRUE(samePixels(afterThree, wholeRedraw()));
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
    const std::vector<uint8_t> shown = picture();
    EXPECT_TRUE(samePixels(shown, wholeRedraw()));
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

INSTANTIATE_TEST_SUITE_P(Buffers, PartialRedrawOnChain, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// A buffer of age N brings in the damage of the last N pictures and no more; an age the history
// does not reach, or none, redraws whole, as does every age after a new size.
TEST_F(PartialRedraw, ABufferOfAgeNRedrawsTheLastNChangesOrTheWholeFrame) {
    const int64_t full = int64_t{kFrameW} * kFrameH;
    screen.label->setPosition(400, 700);
    screen.sprite->setPosition(100, 1200);
    frame();
    settle();
    // Pictures of three changes, far apart: the label's glyph, the sprite's fade, the glyph again.
    struct Step { const char* name; std::function<void()> change; };
    const std::vector<Step> steps = {{"label", [&] { screen.label->setString("B"); }},
                                     {"sprite", [&] { screen.sprite->setOpacity(40); }},
                                     {"label again", [&] { screen.label->setString("AB"); }}};
    std::vector<DamageRegion> damage;
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(frame()) << step.name;
        damage.push_back(gl->renderer().lastDamage());
        ASSERT_LT(damage.back().area(), full / 20) << step.name;
    }
    struct Case { int age; bool whole; };
    for (Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{0, true},
                   Case{GlRenderer::kMaxBufferAge + 1, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.age);
        screen.label->setString(screen.label->getString() == "A" ? "B" : "A");
        gl->renderer().setBufferAge(c.age);
        ASSERT_TRUE(director().mainLoop(1.f / 60));
        const DamageRegion& redrawn = gl->renderer().lastRedrawnRegion();
        if (c.whole) {
            EXPECT_EQ(redrawn.area(), full);
            continue;
        }
        // This change and the last age - 1 pictures' damage, each inside what is redrawn.
        std::vector<DamageRegion> wanted(damage.end() - (c.age - 1), damage.end());
        wanted.push_back(gl->renderer().lastDamage());
        for (const DamageRegion& region : wanted)
            for (const PixelBox& box : region) {
                DamageRegion inside = redrawn;
                inside.add(box);
                EXPECT_EQ(inside.area(), redrawn.area()) << "a damaged box is not redrawn";
            }
        EXPECT_LT(redrawn.area(), full / 8);
        damage.push_back(gl->renderer().lastDamage());
    }
    ASSERT_TRUE(gl->resize(kFrameW, kFrameH - 1));
    for (int age : {1, 2}) {
        screen.label->setString(screen.label->getString() == "A" ? "B" : "A");
        gl->renderer().setBufferAge(age);
        ASSERT_TRUE(director().mainLoop(1.f / 60));
        EXPECT_EQ(gl->renderer().lastRedrawn().w * gl->renderer().lastRedrawn().h, kFrameW * (kFrameH - 1)) << age;
    }
}

}  // namespace
}  // namespace ember::test
