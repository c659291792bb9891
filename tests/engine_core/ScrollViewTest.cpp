// The scroll view: clamping without bounce, dragging, gliding after release, sharing the touch
// with the screen beneath, clipping.
#include "TestSupport.h"

namespace ember::test {
namespace {

struct Recorder : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// The screen under the view: claims every touch, as a play screen does.
struct Screen : Layer {
    int began = 0, ended = 0;
    bool onTouchBegan(Touch&) override { return ++began, true; }
    void onTouchEnded(Touch&) override { ++ended; }
};

class Scrolling : public EngineTest {
protected:
    // A 1080 x 1620 board in an 810 x 900 view at (0, 270), bouncing off.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        screen_ = makeNode<Screen>();
        screen_->setTouchEnabled(true);
        auto board = Sprite::create();
        board->setTextureRect(Rect(0, 0, 1080, 1620));
        view_ = ScrollView::create({810, 900}, board);
        view_->setDelegate(&rec_);
        view_->setPosition(0, 270);
        view_->setBounceable(false);
        view_->setDirection(ScrollDirection::Both);
        view_->setContentSize(board->getContentSize());
        view_->setContentOffset({0, 900 - 1620});
        screen_->addChild(view_, 2);
        scene_->addChild(screen_);
        rec_.scrolls = 0;
    }
    void drag(std::vector<Vec2> points) {
        director().touchesBegan(0, points.front());
        for (size_t i = 1; i < points.size(); ++i) director().touchesMoved(0, points[i]);
        director().touchesEnded(0, points.back());
    }
    ScenePtr scene_;
    std::shared_ptr<Screen> screen_;
    ScrollViewPtr view_;
    Recorder rec_;
};

TEST_F(Scrolling, OffsetsAreClampedToTheContentWithoutBounce) {
    const std::pair<Vec2, Vec2> cases[] = {
        {{0, -720}, {0, -720}},     {{50, 50}, {0, 0}},           {{-1000, -1000}, {-270, -720}},
        {{-100, -300}, {-100, -300}}, {{-270.5f, 1}, {-270, 0}},
    };
    for (auto [asked, expected] : cases) {
        view_->setContentOffset(asked);
        EXPECT_EQ(view_->getContentOffset(), expected) << asked.x << "," << asked.y;
    }
    EXPECT_EQ(rec_.scrolls, 5);  // setting the offset in code reports a scroll every time
}

TEST_F(Scrolling, ContentSmallerThanTheViewSitsAtTheTopLeftAndDoesNotMove) {
    view_->setContentSize({500, 400});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 500));
    drag({{100, 700}, {300, 500}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 500));
}

TEST_F(Scrolling, ADragMovesByTheFingerReportsScrollsAndTheScreenStillGetsTheTouch) {
    drag({{400, 700}, {390, 720}, {380, 740}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(-20, -680));
    EXPECT_EQ(rec_.scrolls, 2);
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_FALSE(view_->isDragging());
    EXPECT_EQ(screen_->began, 1);
    EXPECT_EQ(screen_->ended, 1);
}

TEST_F(Scrolling, ATapReportsNoScrollAndTouchesOutsideTheViewAreNotTaken) {
    drag({{400, 700}, {400, 700}});
    EXPECT_EQ(rec_.scrolls, 0);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    drag({{400, 100}, {300, 150}});  // below the view: the screen alone
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    EXPECT_EQ(screen_->began, 2);
}

TEST_F(Scrolling, DirectionLimitsTheAxesAndDisabledTouchDoesNotDrag) {
    view_->setDirection(ScrollDirection::Vertical);
    drag({{400, 700}, {300, 800}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -620));
    view_->setDirection(ScrollDirection::Both);
    view_->setTouchEnabled(false);
    drag({{400, 700}, {300, 800}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -620));
    EXPECT_EQ(screen_->began, 2);
}

TEST_F(Scrolling, AfterReleaseItGlidesReportingScrollsAndDecaysToAStop) {
    drag({{400, 500}, {400, 520}, {400, 540}});  // 20 units per move upward
    Vec2 released = view_->getContentOffset();
    int scrollsAtRelease = rec_.scrolls;
    EXPECT_TRUE(view_->isGliding());
    frames(1);
    EXPECT_NEAR(view_->getContentOffset().y, released.y + 20, 0.01);
    frames(600);
    EXPECT_FALSE(view_->isGliding());
    Vec2 stopped = view_->getContentOffset();
    // 20 per frame decaying by 0.95 travels about 20 / 0.05 = 400 units in total.
    EXPECT_NEAR(stopped.y - released.y, 400, 20);
    EXPECT_GT(rec_.scrolls, scrollsAtRelease + 20);
    int scrollsStopped = rec_.scrolls;
    frames(10);
    EXPECT_EQ(view_->getContentOffset(), stopped);
    EXPECT_EQ(rec_.scrolls, scrollsStopped);
}

TEST_F(Scrolling, AGlideStopsAtTheEdgeAndANewTouchStopsIt) {
    drag({{400, 500}, {400, 600}, {400, 700}});  // fast: would pass the top edge
    frames(120);
    EXPECT_EQ(view_->getContentOffset().y, 0);
    EXPECT_FALSE(view_->isGliding());

    view_->setContentOffset({0, -720});
    drag({{400, 500}, {400, 520}, {400, 540}});
    director().touchesBegan(0, {400, 600});
    EXPECT_FALSE(view_->isGliding());
    Vec2 held = view_->getContentOffset();
    frames(10);
    EXPECT_EQ(view_->getContentOffset(), held);
    director().touchesEnded(0, {400, 600});
}

TEST_F(Scrolling, AFingerWithinTheSlopMovesNothingAndOneBeyondItDrags) {
    // A tap's jitter: up to the slop from where the finger came down, back and forth.
    drag({{400, 700}, {406, 704}, {393, 698}, {404, 709}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    EXPECT_EQ(rec_.scrolls, 0);
    EXPECT_FALSE(view_->isTouchMoved());
    // Past the slop the content follows each move from then on.
    drag({{400, 700}, {400, 708}, {400, 716}, {400, 724}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -704));
    EXPECT_TRUE(view_->isTouchMoved());
}

TEST_F(Scrolling, AFingerThatRestedBeforeTheLiftThrowsNoGlide) {
    director().touchesBegan(0, {400, 500});
    director().touchesMoved(0, {400, 520});
    director().touchesMoved(0, {400, 540});
    frames(10);  // held still for a sixth of a second
    director().touchesEnded(0, {400, 540});
    EXPECT_FALSE(view_->isGliding());
    const Vec2 lifted = view_->getContentOffset();
    frames(30);
    EXPECT_EQ(view_->getContentOffset(), lifted);

    // Still moving within the last frames: it glides.
    director().touchesBegan(0, {400, 500});
    director().touchesMoved(0, {400, 520});
    frames(3);
    director().touchesMoved(0, {400, 540});
    frames(1);
    director().touchesEnded(0, {400, 540});
    EXPECT_TRUE(view_->isGliding());
}

TEST_F(Scrolling, StopGlideHoldsTheContentWhereItIs) {
    drag({{400, 500}, {400, 520}, {400, 540}});
    ASSERT_TRUE(view_->isGliding());
    view_->stopGlide();
    const Vec2 held = view_->getContentOffset();
    frames(30);
    EXPECT_EQ(view_->getContentOffset(), held);
}

TEST_F(Scrolling, TheViewportIsClippedWhenDrawnAndZoomReports) {
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    frames(1);
    ASSERT_EQ(r->clips.size(), 1u);
    EXPECT_EQ(r->clips[0].origin, Vec2(0, 270));
    EXPECT_EQ(r->clips[0].size, Size(810, 900));
    EXPECT_EQ(r->depth, 0);
    view_->setZoomScale(0.5f);
    EXPECT_EQ(rec_.zooms, 1);
    EXPECT_FLOAT_EQ(view_->getContainer()->getScale(), 0.5f);
}

}  // namespace
}  // namespace ember::test
