// Actions: timing and end states of the basic actions and their compositions, driven by
// director frames of 1/60 s.
#include "TestSupport.h"

namespace ember::test {
namespace {

// Gives each test a running scene with one 10 x 10 sprite. Setting an action up changes nothing by
// itself; the tests move time on with frames(n), which takes 1/60 s steps unless another length is
// given.
class Actions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        node_ = Sprite::create();
        node_->setTextureRect(Rect(0, 0, 10, 10));
        scene_->addChild(node_);
    }
    ScenePtr scene_;
    SpritePtr node_;
};

// runAction only registers the action, so the scale is still 1 right after it. The first frame
// both applies the end state and removes the action.
TEST_F(Actions, ZeroDurationTakesEffectAtTheNextFrame) {
    node_->runAction(ScaleTo::create(0, 0.5f));
    EXPECT_FLOAT_EQ(node_->getScale(), 1);
    frames(1);
    EXPECT_FLOAT_EQ(node_->getScale(), 0.5f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// 0.1 s is six frames, and the first frame already counts in full: after three the node is half
// way at x = 30, after five the action still runs, and the sixth ends it.
TEST_F(Actions, A0Point1SecondActionEndsOnTheSixthFrameWithItsExactEndState) {
    node_->setPosition(0, 0);
    node_->runAction(MoveTo::create(0.1f, {60, 30}));
    frames(3);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    frames(2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPosition(), Vec2(60, 30));
}

// make is a factory, so each case builds its own action inside the loop. seconds is how long the
// test runs the frames, not the action's duration; it must be at least as long as the action.
struct EndStateCase {
    const char* what;
    std::function<ActionPtr()> make;
    float seconds;
    Vec2 position;
    float scale;
    int opacity;  // -1: not looked at
};

TEST_F(Actions, EndStatesOfBasicAndComposedActions) {
    const EndStateCase cases[] = {
        {"move by", [] { return MoveBy::create(0.5f, {10, -10}); }, 1, {110, 90}, 0.1f, 64},
        {"scale by x10 from 0.1", [] { return ScaleBy::create(0.1f, 10); }, 1, {100, 100}, 1, 64},
        {"fade out then in",
         [] { return Sequence::create({FadeOut::create(0.2f), FadeTo::create(0.2f, 200)}); }, 1, {100, 100}, 0.1f, 200},
        {"spawn scale and fade",
         [] { return Spawn::create({ScaleBy::create(0.1f, 5), FadeTo::create(0.3f, 255)}); }, 1, {100, 100}, 0.5f, 255},
        {"repeat a move three times",
         [] { return Repeat::create(MoveBy::create(0.1f, {1, 0}), 3); }, 1, {103, 100}, 0.1f, -1},
        {"sequence of moves and a delay",
         [] { return Sequence::create({MoveBy::create(0.1f, {5, 0}), DelayTime::create(0.2f), MoveTo::create(0.1f, {0, 0})}); },
         1, {0, 0}, 0.1f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One node serves all the cases, so whatever the previous one left behind is reset before
        // the next action starts.
        node_->stopAllActions();
        node_->setPosition(100, 100);
        node_->setScale(0.1f);
        node_->setOpacity(64);
        node_->runAction(c.make());
        frames(static_cast<int>(c.seconds * 60));
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(node_->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(node_->getPositionY(), c.position.y, 1e-3);
        EXPECT_NEAR(node_->getScale(), c.scale, 1e-5);
        if (c.opacity >= 0) {
            EXPECT_EQ(node_->getOpacity(), c.opacity);
        }
    }
}

TEST_F(Actions, SequenceRunsStepsInOrderAtTheirTimesEvenWhenAFrameSpansSeveral) {
    std::vector<std::string> log;
    // Three instant calls with two delays of 0.5 s between them, 1 s in all.
    node_->runAction(Sequence::create({CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.5f),
                                       CallFunc::create([&] { log.push_back("b"); }), DelayTime::create(0.5f),
                                       CallFunc::create([&] { log.push_back("c"); })}));
    // The first frame runs "a" and already spends 1/60 s of the first delay, so 29 more frames
    // reach 0.5 s and "b".
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    frames(29);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    frames(1, 5.0f);  // one long frame finishes everything, in order
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// One run lasts six frames, so 60 frames hold exactly ten. If each restart lost a frame, a run
// would take seven and only eight calls would fit.
TEST_F(Actions, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    int calls = 0;
    node_->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    frames(60);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node_->runningActionNames(), (std::vector<std::string>{"RepeatForever"}));
}

TEST_F(Actions, BlinkTogglesAndRestoresVisibility) {
    node_->runAction(Blink::create(1.0f, 4));
    int hiddenFrames = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (!node_->isVisible()) ++hiddenFrames;
    }
    // Four blinks in 1 s are 15 frames each, hidden for about half of them, so about 30 in all.
    // The tolerance of 4 allows one frame per blink for where the change falls.
    EXPECT_NEAR(hiddenFrames, 30, 4);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(Actions, AnimateShowsEachFrameAndKeepsTheLast) {
    // The images are 4, 8 and 12 wide, so the content size at the end tells which one is showing.
    for (int i = 1; i <= 3; ++i) writePng("f" + std::to_string(i) + ".png", 4 * i, 4);
    node_->setImage("f1.png");
    node_->runAction(Animate::create(Animation{{"f1.png", "f2.png", "f3.png"}, 0.1f}));
    std::vector<std::string> seen;
    // Three images of 0.1 s take 18 frames; the other 12 check that the last image stays. Names
    // are noted only when they change, so a jump back to f1.png would appear as a fourth entry.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != node_->imageName()) seen.push_back(node_->imageName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png", "f3.png"}));
    EXPECT_EQ(node_->getContentSize(), Size(12, 4));
}

TEST_F(Actions, StopByTagAndClonesAreIndependent) {
    auto move = MoveBy::create(1, {60, 0});
    move->setTag(5);
    node_->setPosition(0, 0);
    node_->runAction(move);
    // The clone is taken after the original was put on a node, and must still start with a target
    // and a clock of its own. Stopping the original half way leaves it at 30 while the clone goes
    // on to 60.
    auto copy = move->clone();
    auto other = Node::create();
    scene_->addChild(other);
    other->runAction(copy);
    frames(30);
    node_->stopActionByTag(5);
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 60, 1e-3);
}

// An action of the game's own: instant, copyable.
struct Mark : ActionInstant {
    // Clones copy the pointer, so they all add to the same count, and n below is the sum over both
    // marks. The int must outlive the actions.
    int* counter;
    explicit Mark(int* c) : counter(c) {}
    const char* name() const override { return "Mark"; }
    ActionPtr clone() const override { return std::make_shared<Mark>(counter); }
    void update(float) override { ++*counter; }
};

TEST_F(Actions, GameInstantActionsComposeLikeEngineOnes) {
    int n = 0;
    auto mark = std::make_shared<Mark>(&n);
    // clone() returns the general ActionPtr, while a sequence takes actions of finite duration,
    // hence the cast.
    auto copy = std::dynamic_pointer_cast<FiniteTimeAction>(mark->clone());
    node_->runAction(RepeatForever::create(Sequence::create({mark, DelayTime::create(0.5f), copy})));
    // Runs start at 0, 0.5 and 1.0 s; each marks at its start and its end.
    frames(59);
    // One mark at 0 s, then two at 0.5 s, where the copy ends the first run and mark starts the
    // second: 3. Frame 60 reaches 1.0 s and adds another two in the same way.
    EXPECT_EQ(n, 3);
    frames(1);
    EXPECT_EQ(n, 5);
}

// Follows the renderer's count of drawn frames along with the position: 30 while moving, still 30
// after 30 paused frames, then 31 for the one change.
TEST_F(Actions, PausedDirectorStopsActionsButStillDrawsChanges) {
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    node_->setPosition(0, 0);
    node_->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    EXPECT_EQ(r->frames, 30);  // a moving node: every frame is drawn
    director().pause();
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    EXPECT_EQ(r->frames, 30);  // paused, nothing moves: nothing is drawn
    node_->setVisible(false);
    frames(1);
    EXPECT_EQ(r->frames, 31);  // a change made while paused still shows
    director().resume();
    frames(30);
    // The move goes on from 30 for its remaining half second. Had the paused frames counted, it
    // would have been over before resume(). Being hidden does not stop the node's action.
    EXPECT_NEAR(node_->getPositionX(), 60, 1e-3);
}

}  // namespace
}  // namespace ember::test
