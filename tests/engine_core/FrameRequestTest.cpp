// Rest: a frame is drawn only when something on screen changed. Every change of a node, of the
// tree, of the running scene and every running action is drawn in the frame that follows; a
// still screen draws nothing while its timers go on ticking.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "engine/scene/Actions.h"
#include "engine/scene/FrameRequest.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "tests/support/SceneChanges.h"

namespace ember::test {
namespace {

class FrameRequests : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePng("a.png", 8, 8, {255, 0, 0, 255});
        writePng("b.png", 8, 8, {0, 255, 0, 255});
        writePng("glyphs.png", 64, 64);
        writeFile("glyphs.fnt", kChangeScreenFont);
        renderer_ = std::make_shared<RecordingRenderer>();
        director().setRenderer(renderer_);
        screen_.build(runScene());
        settle();
    }

    // Runs frames until one draws nothing (at most a second of them); the count drawn.
    int settle() {
        int drawn = 0;
        for (int i = 0; i < 60 && director().mainLoop(1.f / 60); ++i) ++drawn;
        return drawn;
    }
    // Frames drawn out of n.
    int drawnIn(int n) {
        int before = renderer_->frames;
        frames(n);
        return renderer_->frames - before;
    }

    std::shared_ptr<RecordingRenderer> renderer_;
    ChangeScreen screen_;  // its nodes are the ones the cases change
};

TEST_F(FrameRequests, AStillScreenDrawsNothingWhileItsTimersRun) {
    int ticks = 0, polls = 0;
    screen_.scene->schedule([&](float) { ++ticks; }, 0, "every-frame");
    // A poll that sets what is already shown, as game code does.
    screen_.scene->schedule(
        [&](float) {
            ++polls;
            screen_.label->setString("A");
            screen_.sprite->setPosition(screen_.sprite->getPosition());
            screen_.sprite->setVisible(true);
            screen_.sprite->setOpacity(255);
            screen_.sprite->setScale(1);
        },
        0.1f, "poll");
    EXPECT_EQ(drawnIn(60), 0);
    EXPECT_EQ(ticks, 60);
    EXPECT_GE(polls, 9);  // ten intervals, give or take the rounding of the frame times
    EXPECT_GE(director().getTotalFrames() - director().getDrawnFrames(), 60u);
}

TEST_F(FrameRequests, EveryChangeIsDrawnInTheNextFrame) {
    for (const auto& c : sceneChanges(screen_)) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(director().mainLoop(1.f / 60));  // at rest before the change
        c.change();
        EXPECT_TRUE(director().mainLoop(1.f / 60));
        TearDown();  // a fresh screen for the next case
        SetUp();
    }
}

TEST_F(FrameRequests, APressedMenuItemShowsItsOtherImageAndBack) {
    Vec2 at = screen_.item->convertToWorldSpace({4, 4});
    director().touchesBegan(0, at);
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(settle(), 0);
    director().touchesEnded(0, at);
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(settle(), 0);  // the colours a menu item hands its images at draw time ask for nothing
}

TEST_F(FrameRequests, AnActionIsDrawnEveryFrameUntilItEnds) {
    screen_.sprite->runAction(Sequence::create({MoveBy::create(0.5f, {50, 0}), FadeOut::create(0.5f)}));
    EXPECT_EQ(drawnIn(60), 60);
    EXPECT_LE(settle(), 1);  // the frame after the last step at most
    EXPECT_EQ(drawnIn(30), 0);
}

TEST_F(FrameRequests, ATransitionIsDrawnThroughAndTheNewSceneThenRests) {
    auto next = Scene::create();
    next->addChild(Sprite::create("b.png"));
    director().replaceScene(TransitionFade::create(0.5f, next, {0, 0, 0}));
    EXPECT_EQ(drawnIn(30), 30);
    EXPECT_LE(settle(), 3);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(drawnIn(30), 0);
}

TEST_F(FrameRequests, AHostThatPresentsEveryFrameGetsAPictureEachTime) {
    director().setDrawEveryFrame(true);
    EXPECT_EQ(drawnIn(10), 10);
    director().setDrawEveryFrame(false);
    EXPECT_EQ(drawnIn(10), 0);
    // A picture asked for explicitly (a screenshot) leaves the request alone.
    screen_.sprite->setVisible(false);
    director().drawScene();
    EXPECT_TRUE(director().mainLoop(1.f / 60));
}

TEST_F(FrameRequests, WorkIsReportedOnlyWhileSomethingCanChange) {
    EXPECT_TRUE(director().hasWork());  // a scroll view updates every frame (its glide)
    screen_.scroll->removeFromParent();
    settle();
    EXPECT_FALSE(director().hasWork());
    screen_.scene->scheduleOnce([](float) {}, 0.5f, "once");
    EXPECT_TRUE(director().hasWork());
    frames(31);
    EXPECT_FALSE(director().hasWork());
    screen_.sprite->runAction(DelayTime::create(0.1f));
    EXPECT_TRUE(director().hasWork());
    director().pause();
    settle();
    EXPECT_FALSE(director().hasWork());  // paused actions wait for the resume
    director().resume();
    screen_.sprite->setOpacity(1);
    EXPECT_TRUE(director().hasWork());
}

// A node whose update says when it next has work.
class DueNode final : public Node {
public:
    float due = -1;
    int updates = 0;
    void update(float) override { ++updates; }
    float nextUpdateIn() const override { return due; }
};

TEST_F(FrameRequests, TheNextFrameIsDueWhenTheFirstThingIsDue) {
    screen_.scroll->removeFromParent();  // its update runs every frame while it glides; it rests here
    settle();
    EXPECT_EQ(director().nextFrameIn(), -1.f);  // nothing until input
    auto node = std::make_shared<DueNode>();
    node->init();
    screen_.scene->addChild(node);
    node->scheduleUpdate();
    settle();
    EXPECT_EQ(director().nextFrameIn(), -1.f);  // its update has nothing to do
    node->due = 2;
    EXPECT_FLOAT_EQ(director().nextFrameIn(), 2);
    screen_.scene->scheduleOnce([](float) {}, 0.5f, "once");
    EXPECT_FLOAT_EQ(director().nextFrameIn(), 0.5f);
    frames(15, 1.f / 60);  // a quarter of a second of it has passed
    EXPECT_NEAR(director().nextFrameIn(), 0.25f, 1e-4);
    director().advance(0.25f);  // the rest of it, played at once: the timer has run
    EXPECT_FLOAT_EQ(director().nextFrameIn(), 2);
    const int hook = director().addFrameHook([] {}, [] { return 0.75f; });
    EXPECT_FLOAT_EQ(director().nextFrameIn(), 0.75f);
    director().removeFrameHook(hook);
    const int everyFrame = director().addFrameHook([] {});  // a hook that does not say is due every frame
    EXPECT_EQ(director().nextFrameIn(), 0.f);
    director().removeFrameHook(everyFrame);

    // Due at once: a changed picture, a running action, a timer of every frame, a pending scene.
    const struct {
        const char* name;
        std::function<void()> make;
    } atOnce[] = {
        {"a setter", [&] { screen_.sprite->setOpacity(3); }},
        {"an action", [&] { screen_.sprite->runAction(DelayTime::create(5)); }},
        {"a timer of every frame", [&] { screen_.scene->schedule([](float) {}, 0, "tick"); }},
        {"an update of every frame", [&] { node->due = 0; }},
        {"a scene to come", [&] { director().replaceScene(Scene::create()); }},
        {"a host that shows every frame", [&] { director().setDrawEveryFrame(true); }},
    };
    for (const auto& c : atOnce) {
        SCOPED_TRACE(c.name);
        settle();
        c.make();
        EXPECT_EQ(director().nextFrameIn(), 0.f);
        director().setDrawEveryFrame(false);
        screen_.scene->unschedule("tick");
        screen_.sprite->stopAllActions();
        node->due = 2;
        settle();
    }

    // Paused, actions and timers wait for the resume; only a hook's work is due.
    screen_.sprite->runAction(DelayTime::create(5));
    director().pause();
    settle();
    EXPECT_EQ(director().nextFrameIn(), -1.f);
    director().resume();
    director().stopAnimation();
    EXPECT_EQ(director().nextFrameIn(), -1.f);  // a stopped director runs no frames at all
    director().startAnimation();
}

TEST_F(FrameRequests, AdvancingPlaysTheTimeAndLeavesThePictureToTheNextFrame) {
    int fired = 0;
    screen_.scene->scheduleOnce([&](float) { ++fired; }, 1, "later");
    screen_.sprite->setOpacity(7);
    const int before = renderer_->frames;
    director().advance(1.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(renderer_->frames, before);  // nothing drawn
    EXPECT_TRUE(director().mainLoop(1.f / 60));  // the change is drawn in the next frame
}

}  // namespace
}  // namespace ember::test
