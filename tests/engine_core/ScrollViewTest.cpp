// The scroll view: clamping without bounce, dragging, gliding after release, sharing the touch
// with the screen beneath, clipping.
#include "TestSupport.h"

namespace ember::test {
namespace {

// Counts the delegate calls, so a test can tell a reported scroll or zoom from one that merely
// changed the offset or scale.
struct Recorder : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// The screen under the view: claims every touch, as a play screen does.
struct Screen : Layer {
    // These counts show whether a touch got through to the screen even while the view above it was
    // using the same touch.
    int began = 0, ended = 0;
    bool onTouchBegan(Touch&) override { return ++began, true; }
    void onTouchEnded(Touch&) override { ++ended; }
};

// Holds shared pointers to the scene, the screen and the view, so a test can still inspect them
// after taking them out of the tree. Offsets run from 810 - 1080 = -270 to 0 across and from 900 -
// 1620 = -720 to 0 upward; the expected values in these tests rest on those limits.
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
        // At y = -720 the board's top edge meets the view's top edge, so each test starts at the
        // upper left corner of the board.
        view_->setContentOffset({0, 900 - 1620});
        screen_->addChild(view_, 2);
        scene_->addChild(screen_);
        // Placing the offset above already reported to the delegate; without this reset the exact
        // scroll counts in the tests would be off.
        rec_.scrolls = 0;
    }
    // Plays one finger through the points, which must not be empty. The lift repeats the last
    // point, so it adds no movement, and no frame runs in between, so any glide is still at its
    // start on return.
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
    // Each pair is the offset asked for and the one kept. The axes are clamped apart: {-270.5, 1}
    // loses half a unit in x and one in y, while {-100, -300} lies inside both ranges and stays.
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
    // 900 - 400 = 500 lifts the short content until its top meets the view's top; x stays 0, at
    // the left edge.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 500));
    drag({{100, 700}, {300, 500}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 500));
}

TEST_F(Scrolling, ADragMovesByTheFingerReportsScrollsAndTheScreenStillGetsTheTouch) {
    drag({{400, 700}, {390, 720}, {380, 740}});
    // Two moves of (-10, 20) add up to (-20, 40), so y goes from -720 to -680. The first move is
    // already longer than the slop, so none of it is lost.
    EXPECT_EQ(view_->getContentOffset(), Vec2(-20, -680));
    EXPECT_EQ(rec_.scrolls, 2);
    // The moved flag outlives the lift, so code that runs after the release can still tell a drag
    // from a tap; the dragging flag does not.
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_FALSE(view_->isDragging());
    EXPECT_EQ(screen_->began, 1);
    EXPECT_EQ(screen_->ended, 1);
}

TEST_F(Scrolling, ATapReportsNoScrollAndTouchesOutsideTheViewAreNotTaken) {
    // The move event lands on the starting point, so a move of no length must not count as a
    // scroll.
    drag({{400, 700}, {400, 700}});
    EXPECT_EQ(rec_.scrolls, 0);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    drag({{400, 100}, {300, 150}});  // below the view: the screen alone
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    // Both touches reached the screen, the one inside the view and the one outside it.
    EXPECT_EQ(screen_->began, 2);
}

TEST_F(Scrolling, DirectionLimitsTheAxesAndDisabledTouchDoesNotDrag) {
    view_->setDirection(ScrollDirection::Vertical);
    drag({{400, 700}, {300, 800}});
    // The finger went (-100, 100), but only the vertical part counts: -720 + 100 = -620, and x
    // stays 0.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -620));
    view_->setDirection(ScrollDirection::Both);
    view_->setTouchEnabled(false);
    drag({{400, 700}, {300, 800}});
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -620));
    EXPECT_EQ(screen_->began, 2);
}

TEST_F(Scrolling, AfterReleaseItGlidesReportingScrollsAndDecaysToAStop) {
    // The two moves bring y to -680. A glide of some 400 units from there ends near -280, short of
    // the limit at 0, so the decay alone stops it and not the edge.
    drag({{400, 500}, {400, 520}, {400, 540}});  // 20 units per move upward
    Vec2 released = view_->getContentOffset();
    int scrollsAtRelease = rec_.scrolls;
    EXPECT_TRUE(view_->isGliding());
    frames(1);
    // The first frame moves by the full speed of the last finger move; the decay only shows from
    // the second frame on.
    EXPECT_NEAR(view_->getContentOffset().y, released.y + 20, 0.01);
    // Ten seconds of frames, far more than the decay needs to bring the speed down to a stop.
    frames(600);
    EXPECT_FALSE(view_->isGliding());
    Vec2 stopped = view_->getContentOffset();
    // 20 per frame decaying by 0.95 travels about 20 / 0.05 = 400 units in total.
    EXPECT_NEAR(stopped.y - released.y, 400, 20);
    EXPECT_GT(rec_.scrolls, scrollsAtRelease + 20);
    int scrollsStopped = rec_.scrolls;
    // A stopped glide must go quiet as well: no more movement and no more reports to the delegate.
    frames(10);
    EXPECT_EQ(view_->getContentOffset(), stopped);
    EXPECT_EQ(rec_.scrolls, scrollsStopped);
}

TEST_F(Scrolling, AGlideStopsAtTheEdgeAndANewTouchStopsIt) {
    // The drag itself brings y to -520. At 100 units a frame the glide could travel about 100 /
    // 0.05 = 2000 more, so the clamp at 0 has to end it.
    drag({{400, 500}, {400, 600}, {400, 700}});  // fast: would pass the top edge
    frames(120);
    EXPECT_EQ(view_->getContentOffset().y, 0);
    EXPECT_FALSE(view_->isGliding());

    view_->setContentOffset({0, -720});
    drag({{400, 500}, {400, 520}, {400, 540}});
    // The new finger comes down while the second glide is under way and stops it at once, before
    // any frame has run.
    director().touchesBegan(0, {400, 600});
    EXPECT_FALSE(view_->isGliding());
    Vec2 held = view_->getContentOffset();
    frames(10);
    EXPECT_EQ(view_->getContentOffset(), held);
    // Lifts the finger again, so that no touch is left open at the end of the test.
    director().touchesEnded(0, {400, 600});
}

TEST_F(Scrolling, AFingerWithinTheSlopMovesNothingAndOneBeyondItDrags) {
    // A tap's jitter: up to the slop from where the finger came down, back and forth.
    drag({{400, 700}, {406, 704}, {393, 698}, {404, 709}});
    // The farthest point, (404, 709), is about 9.8 units from the start and still within the slop.
    // The distance is taken from where the finger came down, not added up along the path, which is
    // much longer.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720));
    EXPECT_EQ(rec_.scrolls, 0);
    EXPECT_FALSE(view_->isTouchMoved());
    // Past the slop the content follows each move from then on.
    drag({{400, 700}, {400, 708}, {400, 716}, {400, 724}});
    // The move to 708 is within the slop and is dropped. The one to 716 crosses it and counts only
    // its own step of 8, not the 16 since the start, so the content does not jump; 724 adds 8
    // more, giving -704.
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
    // Half a second of frames would show any speed left over from the two moves before the rest.
    frames(30);
    EXPECT_EQ(view_->getContentOffset(), lifted);

    // Still moving within the last frames: it glides.
    director().touchesBegan(0, {400, 500});
    director().touchesMoved(0, {400, 520});
    // A pause of three frames between moves and one before the lift is short enough to keep the
    // speed, unlike the ten frames above.
    frames(3);
    director().touchesMoved(0, {400, 540});
    frames(1);
    director().touchesEnded(0, {400, 540});
    EXPECT_TRUE(view_->isGliding());
}

TEST_F(Scrolling, StopGlideHoldsTheContentWhereItIs) {
    drag({{400, 500}, {400, 520}, {400, 540}});
    // Asserted first, since holding still would prove nothing if no glide had started.
    ASSERT_TRUE(view_->isGliding());
    view_->stopGlide();
    const Vec2 held = view_->getContentOffset();
    frames(30);
    EXPECT_EQ(view_->getContentOffset(), held);
}

TEST_F(Scrolling, TheViewportIsClippedWhenDrawnAndZoomReports) {
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    // Just one frame may run before the count below: the recorder empties its batches at each
    // frame but keeps adding to its clips.
    frames(1);
    ASSERT_EQ(r->clips.size(), 1u);
    EXPECT_EQ(r->clips[0].origin, Vec2(0, 270));
    EXPECT_EQ(r->clips[0].size, Size(810, 900));
    // Back at zero, so the clip pushed for the view was popped again and does not reach what is
    // drawn after it.
    EXPECT_EQ(r->depth, 0);
    view_->setZoomScale(0.5f);
    EXPECT_EQ(rec_.zooms, 1);
    EXPECT_FLOAT_EQ(view_->getContainer()->getScale(), 0.5f);
}

// Every sprite whose quad overlaps `view`, in drawing order, by the colour that names it.
void expectedInView(const Node& node, const Affine& parentWorld, const Rect& view, std::vector<Color3B>& out) {
    if (!node.isVisible()) return;
    const Affine world = parentWorld * node.nodeToParentTransform();
    auto children = [&](bool negative) {
        for (const auto& c : node.getChildren())
            if ((c->getZOrder() < 0) == negative) expectedInView(*c, world, view, out);
    };
    children(true);
    if (auto* s = dynamic_cast<const Sprite*>(&node)) {
        const Rect b = world.boundsOf(s->getTextureRect().size);
        // Strict comparisons: a quad that only touches the view's edge shares no area with it and
        // does not count.
        if (b.minX() < view.maxX() && view.minX() < b.maxX() && b.minY() < view.maxY() && view.minY() < b.maxY())
            out.push_back(s->getColor());
    }
    children(false);
}

TEST_F(Scrolling, ABigBoardVisitsWhatIsInViewInDrawingOrderThroughEveryChange) {
    Node* board = view_->getContainer().get();
    // Panels carry 9 in blue, so this colour cannot be mistaken for one of them.
    board->setColor({0, 0, 255});
    int made = 0;
    auto panel = [&](Vec2 at) {
        auto s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 90, 90));
        // Spreads the serial number over two channels so that each stays within a byte: number 251
        // would become red 1, green 1.
        s->setColor({static_cast<uint8_t>(made % 250), static_cast<uint8_t>(made / 250), 9});
        s->setPosition(at);
        ++made;
        return s;
    };
    std::vector<SpritePtr> panels;
    for (int row = 0; row < 18; ++row)
        for (int col = 0; col < 12; ++col) {
            panels.push_back(panel({col * 90 + 45.f, row * 90 + 45.f}));
            board->addChild(panels.back(), 3);
        }
    board->addChild(panel({400, 1200}), -1);  // under the board's own quad
    auto group = Node::create();               // children of a child are not the board's
    group->addChild(panel({0, 0}));
    group->addChild(panel({600, 0}));
    group->setPosition(100, 1000);
    board->addChild(group, 4);

    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    director().setDrawEveryFrame(true);
    const Rect view(0, 270, 810, 900);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        frames(1);
        std::vector<Color3B> drawn, expected;
        // Reads the first quad of each batch as one sprite, so the comparison needs every sprite
        // to arrive in a batch of its own.
        for (const auto& b : r->batches) drawn.push_back({b.quads[0].bl.color.r, b.quads[0].bl.color.g, b.quads[0].bl.color.b});
        for (const auto& c : scene_->getChildren()) expectedInView(*c, Affine::identity(), view, expected);
        // The whole board rectangle is drawn as well, in its place; the screen layer draws nothing.
        EXPECT_EQ(drawn, expected);
    };
    check("first frame");
    for (Vec2 offset : {Vec2(-270, -720), Vec2(-100, -300), Vec2(-135, 0)}) {
        view_->setContentOffset(offset);
        check("scrolled");
    }
    panels[0]->setPosition(300, 1200);  // from a corner into the middle
    check("one panel moved");
    // The first 60 panels are rows 0 to 4. With the offset at y = 0 the view shows heights 0 to
    // 900, so row 3, centred at 315, goes to 1015 and leaves the view, while row 1 goes from 135
    // to 835 and stays.
    for (size_t i = 0; i < 60; ++i) panels[i]->setPositionY(panels[i]->getPositionY() + 700);
    check("many panels moved");
    panels[100]->addChild(panel({10, 10}));
    check("a panel got a child");
    board->removeChild(panels[150]);
    board->reorderChild(panels[120].get(), 2);
    panels[121]->setVisible(false);
    check("removed, reordered, hidden");
    // Panel 122 is row 10, column 2, centred at (225, 945) and just above the visible heights. At
    // 400 units it spans 745 to 1145, so a change of size alone brings it into view.
    panels[122]->setTextureRect(Rect(0, 0, 400, 400));
    check("a panel grew");
    // At half scale the board measures 540 by 810, less than the view on both axes, so panels that
    // no earlier step showed must now be found too.
    view_->setZoomScale(0.5f);
    check("zoomed out");
}

TEST_F(Scrolling, PanelsScrolledOutOfTheViewSubmitNothing) {
    // 12 x 18 panels of 90 units fill the board; the board's own rectangle is one more quad.
    for (int row = 0; row < 18; ++row)
        for (int col = 0; col < 12; ++col) {
            auto panel = Sprite::create();
            panel->setTextureRect(Rect(0, 0, 90, 90));
            panel->setPosition(col * 90 + 45, row * 90 + 45);
            view_->getContainer()->addChild(panel);
        }
    auto r = std::make_shared<RecordingRenderer>();
    director().setRenderer(r);
    director().setDrawEveryFrame(true);
    // Offset (-45, -675) shows x from 45 to 855 and y from 675 to 1575, which cuts columns 0 to 9
    // and rows 7 to 17: 10 x 11 panels.
    const struct {
        Vec2 offset;
        size_t panels;
    } cases[] = {
        {{0, -720}, 9 * 10},     // columns 0-8, rows 8-17 exactly
        {{-45, -675}, 10 * 11},  // half panels at every edge are still drawn
        {{-270, 0}, 9 * 10},     // the other corner
    };
    for (const auto& c : cases) {
        view_->setContentOffset(c.offset);
        frames(1);
        EXPECT_EQ(r->batches.size(), c.panels + 1) << c.offset.x << "," << c.offset.y;
    }
    // Outside any scroll view nothing is culled.
    view_->removeFromParent();
    // This last panel stands at (1035, 1575), outside the 810 x 1438 design area, and is submitted
    // all the same.
    scene_->addChild(view_->getContainer()->getChildren().back());
    frames(1);
    EXPECT_EQ(r->batches.size(), 1u);
}

}  // namespace
}  // namespace ember::test

namespace ember::test {
namespace {

// The mouse wheel: the content moves as a finger dragging by the wheel's delta would move it,
// within the content's edges, and the screen beneath sees no touch (so no tap).
TEST_F(Scrolling, TheWheelMovesTheContentLikeADragWithinItsEdgesAndIsNeverATouch) {
    struct Case {
        const char* name;
        Vec2 at, delta;
        bool taken;
        Vec2 offset;  // after the wheel, from (0, -720)
    };
    const Case cases[] = {
        {"down, as a finger moving up", {400, 700}, {0, 120}, true, {0, -600}},
        {"sideways", {400, 700}, {-90, 0}, true, {-90, -720}},
        {"past the top edge stops at it", {400, 700}, {0, -5000}, true, {0, -720}},
        {"past the far corner stops at it", {400, 700}, {-5000, 5000}, true, {-270, 0}},
        {"outside the view: not the board's", {400, 100}, {0, 120}, false, {0, -720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is set before the counter is cleared, because setting it reports a scroll of
        // its own.
        view_->setContentOffset({0, -720});
        rec_.scrolls = 0;
        EXPECT_EQ(director().scrollWheel(c.at, c.delta), c.taken);
        EXPECT_EQ(view_->getContentOffset(), c.offset);
        // A wheel turned against an edge is still taken but reports nothing, unlike setting the
        // offset in code, which reports even when nothing changes.
        EXPECT_EQ(rec_.scrolls, c.offset == Vec2(0, -720) ? 0 : 1);
        EXPECT_FALSE(view_->isGliding());
    }
    EXPECT_EQ(screen_->began, 0) << "the wheel is no touch";
    EXPECT_EQ(screen_->ended, 0);
}

TEST_F(Scrolling, AWheelStopsAtAModalLayerAndMovesNothingWhileAFingerDrags) {
    struct Modal : Layer {
        bool onTouchBegan(Touch&) override { return true; }
        bool onScrollWheel(Vec2, Vec2) override { return true; }
    };
    director().touchesBegan(0, {400, 700});
    // The view takes the wheel although it leaves the content alone, so the wheel does not pass on
    // to anything else.
    EXPECT_TRUE(director().scrollWheel({400, 700}, {0, 120}));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720)) << "the finger holds the content";
    // The finger has to be lifted here, or the last wheel of the test would be held off as well.
    director().touchesEnded(0, {400, 700});

    auto popup = makeNode<Modal>();
    popup->setTouchPriority(-129);
    popup->setTouchEnabled(true);
    scene_->addChild(popup, 10);
    // The true comes from the popup this time; the unchanged offset below shows that the wheel
    // went no further.
    EXPECT_TRUE(director().scrollWheel({400, 700}, {0, 120}));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -720)) << "the board under a popup does not move";
    popup->removeFromParent(true);
    EXPECT_TRUE(director().scrollWheel({400, 700}, {0, 120}));
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -600));
}

}  // namespace
}  // namespace ember::test
