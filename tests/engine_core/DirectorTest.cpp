// The director: show-all view conversions, scene changes and transitions, pause and stop,
// frame hooks.
#include "TestSupport.h"

namespace ember::test {
namespace {

class DirectorRules : public EngineTest {};

// frame is the window in pixels. scale and viewport are what the director should derive from it
// for the 810 x 1438 design area.
struct ViewCase {
    const char* what;
    Size frame;
    float scale;
    Rect viewport;
};

// For 1080 x 1920 the ratios are 1.3333 across and 1.3352 down. The smaller wins, so the area is
// 1080 wide and about 1917.33 high, with bars of 1.33 px. At 2000 x 1438 the height decides with a
// scale of 1, leaving (2000 - 810) / 2 = 595 at each side. The visible size stays the design size
// throughout.
TEST_F(DirectorRules, ShowAllScalesByTheSmallerRatioAndCentres) {
    const ViewCase cases[] = {
        {"1080 x 1920: bars top and bottom", {1080, 1920}, 1080.f / 810, {0, (1920 - 1438 * (1080.f / 810)) / 2, 1080, 1438 * (1080.f / 810)}},
        {"half size", {405, 719}, 0.5f, {0, 0, 405, 719}},
        {"wide window: bars at the sides", {2000, 1438}, 1, {595, 0, 810, 1438}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        director().setFrameSize(c.frame);
        EXPECT_NEAR(director().getFrameScale(), c.scale, 1e-5);
        Rect v = director().getViewportInPixels();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(director().getVisibleSize(), Size(810, 1438));
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
    }
}

// Frame points count y downwards from the top, design points upwards from the bottom, so the
// conversion flips y as well as removing the bar and the scale. A point in a bar gives an empty
// result rather than one clamped to the edge.
TEST_F(DirectorRules, FramePointsConvertBothWaysAndPointsInTheBarsReachNothing) {
    director().setFrameSize({1080, 1920});
    const float bar = (1920 - 1438 * (1080.f / 810)) / 2;  // about 1.33 px
    // The bar points tested below lie 0.5 px from the edge, so they are only meaningful while the
    // bar is wider than that.
    ASSERT_GT(bar, 1);
    // The top-left pixel of the design area is the design point (0, 1438).
    auto topLeft = director().frameToDesign({0, bar});
    ASSERT_TRUE(topLeft);
    EXPECT_NEAR(topLeft->y, 1438, 1e-2);
    auto centre = director().frameToDesign({540, 960});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 405, 1e-2);
    EXPECT_NEAR(centre->y, 719, 1e-2);
    Vec2 back = director().designToFrame(*centre);
    EXPECT_NEAR(back.x, 540, 1e-2);
    EXPECT_NEAR(back.y, 960, 1e-2);
    EXPECT_FALSE(director().frameToDesign({540, 0.5f}));     // top bar
    EXPECT_FALSE(director().frameToDesign({540, 1919.5f}));  // bottom bar
    director().setFrameSize({2000, 1438});
    EXPECT_FALSE(director().frameToDesign({100, 700}));  // left bar
}

// replaceScene only takes note of the new scene; the running one stays in place until a frame
// comes.
TEST_F(DirectorRules, MoveInOfDurationZeroSwitchesAtTheNextFrameAndCleansTheOldScene) {
    auto first = runScene();
    int oldTicks = 0;
    first->schedule([&](float) { ++oldTicks; }, 0, "t");
    frames(1);
    auto second = Scene::create();
    director().replaceScene(TransitionMoveInR::create(0, second));
    EXPECT_EQ(director().getRunningScene(), first.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(first->isRunning());
    frames(3);
    // One tick from the frame before the replacement and one from the frame of the switch; the
    // three frames after it add none.
    EXPECT_EQ(oldTicks, 2);  // the frame of the switch still ran it once; then cleaned up
}

// While the slide runs, the transition itself is the running scene. Its first frame leaves the new
// scene at the full width of 810; 15 more frames, half of 0.5 s, bring it to about 405, and the
// next 16 go past the end and hand over.
TEST_F(DirectorRules, MoveInSlidesFromTheRightOverItsDurationThenHandsOver) {
    runScene();
    auto second = Scene::create();
    director().replaceScene(TransitionMoveInR::create(0.5f, second));
    frames(1);
    EXPECT_STREQ(director().getRunningScene()->kindName(), "TransitionMoveInR");
    EXPECT_NEAR(second->getPositionX(), 810, 1e-3);
    frames(15);
    EXPECT_NEAR(second->getPositionX(), 405, 1);
    frames(16);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
}

TEST_F(DirectorRules, FadeEndsOnTheNewSceneAndTouchesAreOffMeanwhile) {
    auto first = runScene();
    auto second = Scene::create();
    auto layer = Layer::create();
    int began = 0;
    struct Counter : Layer {
        int* n = nullptr;
        // The comma expression counts the touch and then returns true to claim it.
        bool onTouchBegan(Touch&) override { return ++*n, true; }
    };
    auto counter = makeNode<Counter>();
    counter->n = &began;
    counter->setTouchEnabled(true);
    second->addChild(counter);
    director().replaceScene(TransitionFade::create(0.5f, second, {204, 204, 204}));
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    // 20 of the fade's 30 frames: past the middle, yet the touch must still not reach the layer of
    // the new scene.
    frames(20);
    director().touchesBegan(0, {10, 10});
    director().touchesEnded(0, {10, 10});
    EXPECT_EQ(began, 0);
    // The curtain is drawn in the fade's colour.
    ASSERT_FALSE(r->batches.empty());
    // The last batch drawn lies on top of the rest, which is where the curtain has to be. One red
    // component is enough to tell the fade's 204 from an uncoloured quad.
    EXPECT_EQ(r->batches.back().quads[0].bl.color.r, 204);
    frames(20);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    director().touchesBegan(0, {10, 10});
    EXPECT_EQ(began, 1);
}

// mainLoop tells by its result whether it ran a frame. A stopped director returns false without
// drawing or ticking; after startAnimation one call gives exactly one of each.
TEST_F(DirectorRules, StoppedAnimationDrawsNothingAndRunsNothing) {
    auto scene = runScene();
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "t");
    director().stopAnimation();
    EXPECT_FALSE(director().mainLoop(1.f / 60));
    EXPECT_EQ(r->frames, 0);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(r->frames, 1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorRules, FrameHooksRunFirstInOrderAndCanRemoveThemselves) {
    auto scene = runScene();
    std::vector<std::string> order;
    // Declared ahead of the first hook, whose function captures it by reference and reads it only
    // when a frame runs. By then both ids have been assigned, first included.
    int second = 0;
    int first = director().addFrameHook([&] {
        order.push_back("hook1");
        director().removeFrameHook(first);
        director().removeFrameHook(second);  // removed before its turn: not called
    });
    second = director().addFrameHook([&] { order.push_back("hook2"); });
    scene->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    frames(2);
    // The first frame gives "hook1" and "timer". Both hooks are gone after it, so the second frame
    // gives only "timer".
    EXPECT_EQ(order, (std::vector<std::string>{"hook1", "timer", "timer"}));
}

// end() does its work at once, with no further frame. The node is still held by n, so the test can
// see that it has left the stage and lost its 1 s move before that could finish.
TEST_F(DirectorRules, EndLeavesAndCleansTheRunningScene) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {1, 1}));
    director().end();
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(n->isRunning());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace ember::test
