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

namespace ember::test {
namespace {

const char* kFont =
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "char id=65 x=0 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\n"
    "char id=66 x=20 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\n";

class FrameRequests : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePng("a.png", 8, 8, {255, 0, 0, 255});
        writePng("b.png", 8, 8, {0, 255, 0, 255});
        writePng("glyphs.png", 64, 64);
        writeFile("glyphs.fnt", kFont);
        renderer_ = std::make_shared<RecordingRenderer>();
        director().setRenderer(renderer_);
        scene_ = runScene();
        sprite_ = Sprite::create("a.png");
        label_ = Label::createWithBMFont("A", "glyphs.fnt");
        item_ = MenuItemImage::create("a.png", "b.png", [](Node*) {});
        item_->setPosition(400, 700);
        toggle_ = MenuItemToggle::create([](Node*) {}, {MenuItemImage::create("a.png", "a.png", [](Node*) {}),
                                                            MenuItemImage::create("b.png", "b.png", [](Node*) {})});
        menu_ = Menu::create({item_, toggle_});
        menu_->setPosition(0, 0);
        scroll_ = ScrollView::create({200, 200});
        scroll_->setContentSize({1000, 1000});
        scroll_->setBounceable(false);
        scroll_->setContentOffset({-100, -100});
        scroll_->getContainer()->addChild(Sprite::create("b.png"));
        for (NodePtr n : std::initializer_list<NodePtr>{sprite_, label_, menu_, scroll_}) scene_->addChild(n);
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
    ScenePtr scene_;
    SpritePtr sprite_;
    LabelPtr label_;
    MenuItemPtr item_;
    std::shared_ptr<MenuItemToggle> toggle_;
    std::shared_ptr<Menu> menu_;
    std::shared_ptr<ScrollView> scroll_;
};

TEST_F(FrameRequests, AStillScreenDrawsNothingWhileItsTimersRun) {
    int ticks = 0, polls = 0;
    scene_->schedule([&](float) { ++ticks; }, 0, "every-frame");
    // A poll that sets what is already shown, as game code does.
    scene_->schedule(
        [&](float) {
            ++polls;
            label_->setString("A");
            sprite_->setPosition(sprite_->getPosition());
            sprite_->setVisible(true);
            sprite_->setOpacity(255);
            sprite_->setScale(1);
        },
        0.1f, "poll");
    EXPECT_EQ(drawnIn(60), 0);
    EXPECT_EQ(ticks, 60);
    EXPECT_GE(polls, 9);  // ten intervals, give or take the rounding of the frame times
    EXPECT_GE(director().getTotalFrames() - director().getDrawnFrames(), 60u);
}

TEST_F(FrameRequests, EveryChangeIsDrawnInTheNextFrame) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"position", [&] { sprite_->setPosition(10, 20); }},
        {"anchor", [&] { sprite_->setAnchorPoint({0, 0}); }},
        {"scale", [&] { sprite_->setScale(2); }},
        {"scale x", [&] { sprite_->setScaleX(3); }},
        {"rotation", [&] { sprite_->setRotation(45); }},
        {"content size", [&] { sprite_->setContentSize({3, 3}); }},
        {"ignore anchor", [&] { sprite_->setIgnoreAnchorPointForPosition(true); }},
        {"hidden", [&] { sprite_->setVisible(false); }},
        {"opacity", [&] { sprite_->setOpacity(10); }},
        {"colour", [&] { sprite_->setColor({1, 2, 3}); }},
        {"cascade opacity", [&] { scene_->setCascadeOpacityEnabled(true); }},
        {"cascade colour", [&] { scene_->setCascadeColorEnabled(true); }},
        {"sprite image", [&] { sprite_->setImage("b.png"); }},
        {"sprite missing image", [&] { sprite_->setImage("nothing.png"); }},
        {"texture rect, same size", [&] { sprite_->setTextureRect(Rect(1, 1, 8, 8)); }},
        {"blend", [&] { sprite_->setBlend(BlendFunc::Additive); }},
        {"label text of the same size", [&] { label_->setString("B"); }},
        {"label alignment", [&] { label_->setAlignment(TextAlignment::Right); }},
        {"label width", [&] { label_->setWidth(300); }},
        {"child added", [&] { scene_->addChild(Sprite::create("a.png")); }},
        {"child added deep", [&] { label_->addChild(Node::create()); }},
        {"child removed", [&] { scene_->removeChild(sprite_); }},
        {"removed from parent", [&] { label_->removeFromParent(); }},
        {"all children removed", [&] { scene_->removeAllChildren(); }},
        {"reordered", [&] { scene_->reorderChild(sprite_.get(), 9); }},
        {"menu item disabled", [&] { item_->setEnabled(false); }},
        {"toggle switched", [&] { toggle_->setSelectedIndex(1); }},
        {"scroll offset", [&] { scroll_->setContentOffset({-300, -300}); }},
        {"scroll zoom", [&] { scroll_->setZoomScale(0.5f); }},
        {"scroll view size", [&] { scroll_->setViewSize({100, 100}); }},
        {"frame size", [&] { director().setFrameSize({400, 400}); }},
        {"scene replaced", [&] { director().replaceScene(Scene::create()); }},
        {"overlay set", [&] { director().setOverlay(Node::create()); }},
        {"clear colour", [&] { director().setClearColor({0.5f, 0, 0, 1}); }},
        {"action run", [&] { sprite_->runAction(DelayTime::create(1)); }},
        {"asked by the host", [&] { director().requestFrame(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(director().mainLoop(1.f / 60));  // at rest before the change
        c.change();
        EXPECT_TRUE(director().mainLoop(1.f / 60));
        TearDown();  // a fresh screen for the next case
        SetUp();
    }
}

TEST_F(FrameRequests, APressedMenuItemShowsItsOtherImageAndBack) {
    Vec2 at = item_->convertToWorldSpace({4, 4});
    director().touchesBegan(0, at);
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(settle(), 0);
    director().touchesEnded(0, at);
    EXPECT_TRUE(director().mainLoop(1.f / 60));
    EXPECT_EQ(settle(), 0);  // the colours a menu item hands its images at draw time ask for nothing
}

TEST_F(FrameRequests, AnActionIsDrawnEveryFrameUntilItEnds) {
    sprite_->runAction(Sequence::create({MoveBy::create(0.5f, {50, 0}), FadeOut::create(0.5f)}));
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
    sprite_->setVisible(false);
    director().drawScene();
    EXPECT_TRUE(director().mainLoop(1.f / 60));
}

TEST_F(FrameRequests, WorkIsReportedOnlyWhileSomethingCanChange) {
    EXPECT_TRUE(director().hasWork());  // a scroll view updates every frame (its glide)
    scroll_->removeFromParent();
    settle();
    EXPECT_FALSE(director().hasWork());
    scene_->scheduleOnce([](float) {}, 0.5f, "once");
    EXPECT_TRUE(director().hasWork());
    frames(31);
    EXPECT_FALSE(director().hasWork());
    sprite_->runAction(DelayTime::create(0.1f));
    EXPECT_TRUE(director().hasWork());
    director().pause();
    settle();
    EXPECT_FALSE(director().hasWork());  // paused actions wait for the resume
    director().resume();
    sprite_->setOpacity(1);
    EXPECT_TRUE(director().hasWork());
}

}  // namespace
}  // namespace ember::test
