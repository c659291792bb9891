// Touches on the board: taps against drags, the hit test, the overview and back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "tests/play/PlayWorld.h"

namespace {

void setFlagMode(GScene& s, bool flag) {
    s.setFlagMode(flag);
}

// Flag mode makes a tap visible without opening anything: which panel did it mark?
int flaggedBy(GScene& s, ember::Vec2 point) {
    const auto before = s.play().board().marks();
    PlayWorld::tap(point);
    int hit = -1;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != s.play().board().marks()[i]) hit = static_cast<int>(i);
    if (hit >= 0) s.tapPanel(s.m_panels[static_cast<size_t>(hit)].get(), hit);  // take it back
    return hit;
}

void tapToggle(GScene& s, ember::MenuItemToggle& toggle) {
    PlayWorld::frames(30);  // buttons slide in
    PlayWorld::tap(PlayWorld::centreOf(toggle));
    PlayWorld::frames(1);
    (void)s;
}

}  // namespace

TEST(PlayScreenTouch, DragThatScrollsOpensNothing) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 30, 16, 99);
    const ember::Vec2 before = s->m_scrollView->getContentOffset();
    PlayWorld::drag({400, 700}, {250, 600});
    EXPECT_NE(s->m_scrollView->getContentOffset(), before);
    EXPECT_EQ(s->play().board().openTaps(), 0);
    EXPECT_FALSE(s->play().started());
    PlayWorld::frames(120);  // glide ends, the scroll flag clears
    PlayWorld::tap(PlayWorld::onScreen(*s, 10 * 30 + 5));  // a panel still on screen
    EXPECT_EQ(s->play().board().openTaps(), 1);
}

TEST(PlayScreenTouch, LargeBoardIgnoresTapsBelowTheBoardArea) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    setFlagMode(*s, true);
    // Scroll so that the bottom row's hit squares straddle y = 270.
    s->m_scrollView->setContentOffset({0, -100});
    PlayWorld::frames(10);
    const float x = PlayWorld::onScreen(*s, 3).x;
    EXPECT_EQ(flaggedBy(*s, {x, 269.f}), -1);
    EXPECT_EQ(flaggedBy(*s, {x, 270.f}), 3);
}

// Regression: panels scrolled above the viewport still had hit squares under the top bar, so a
// tap on the heading or the mine counter opened a panel the player could not see.
TEST(PlayScreenTouch, LargeBoardIgnoresTapsAboveTheBoardArea) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    setFlagMode(*s, true);
    // Scroll so that a row's hit squares straddle the viewport's top edge, y = 1170.
    s->m_scrollView->setContentOffset({0, -400});
    PlayWorld::frames(10);
    int straddling = -1;
    for (int i = 0; i < 256 && straddling < 0; i += 16) {
        const float y = PlayWorld::onScreen(*s, i).y;
        if (y - 45 < 1170 && y + 45 > 1171) straddling = i;
    }
    ASSERT_GE(straddling, 0);
    const float x = PlayWorld::onScreen(*s, straddling).x;
    EXPECT_EQ(flaggedBy(*s, {x, 1170.f}), straddling);
    EXPECT_EQ(flaggedBy(*s, {x, 1171.f}), -1);
}

TEST(PlayScreenTouch, SharedEdgeGoesToTheLowerIndex) {
    struct Case {
        const char* board;
        int cols, rows;
    };
    for (const Case c : {Case{"small", 9, 9}, Case{"large", 16, 16}}) {
        PlayWorld world;
        GScene* s = world.openScreen(2, c.cols, c.rows, 10);
        setFlagMode(*s, true);
        if (s->m_scrollView) s->m_scrollView->setContentOffset({0, -100});
        PlayWorld::frames(10);
        const int i = c.cols + 2;  // row 1, column 2
        const ember::Vec2 p = PlayWorld::onScreen(*s, i);
        // trunc() of the scroll offset can move a large board's squares by under a unit.
        const ember::Vec2 grid{std::trunc(p.x), std::trunc(p.y)};
        EXPECT_EQ(flaggedBy(*s, {grid.x + 45, grid.y}), i) << c.board << ": right edge";
        EXPECT_EQ(flaggedBy(*s, {grid.x - 45, grid.y}), i - 1) << c.board << ": left edge";
        EXPECT_EQ(flaggedBy(*s, {grid.x, grid.y + 45}), i) << c.board << ": top edge";
        EXPECT_EQ(flaggedBy(*s, {grid.x, grid.y - 45}), i - c.cols) << c.board << ": bottom edge";
        EXPECT_EQ(flaggedBy(*s, {grid.x, grid.y}), i) << c.board << ": centre";
    }
}

TEST(PlayScreenTouch, ZoomToggleDoesNothingOnASmallBoard) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 9, 9, 10);
    ember::AudioEngine::shared().clearRecord();
    tapToggle(*s, *s->m_zoomToggle);
    EXPECT_EQ(s->m_zoomToggle->getSelectedIndex(), 0u);  // the toggle itself still flips
    EXPECT_FALSE(s->m_zoomedOut);
    EXPECT_TRUE(ember::AudioEngine::shared().played().empty());
}

TEST(PlayScreenTouch, OverviewAndBackRestoreTheScrollPositionAndImages) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    s->m_scrollView->setContentOffset({-300, -200});
    PlayWorld::frames(10);
    const ember::Vec2 scrolled = s->m_scrollView->getContentOffset();

    tapToggle(*s, *s->m_zoomToggle);
    ASSERT_TRUE(s->m_zoomedOut);
    EXPECT_FLOAT_EQ(s->m_container->getScale(), 810.f / 1620.f);
    EXPECT_EQ(s->m_container->getPosition(), ember::Vec2(0, 0));
    EXPECT_EQ(s->m_panels[0]->imageName(), "back_panel_s.png");
    EXPECT_EQ(s->m_panels[0]->getContentSize(), ember::Size(45, 45));

    // Opened in the overview: the small images.
    s->tapPanel(s->m_panels[120].get(), 120);
    auto overlayName = [&](int i) {
        ember::Sprite* o = s->overlayOf(i);
        return o ? o->imageName() : std::string("<none>");
    };
    const int n = s->play().board().numbers()[120];
    ASSERT_EQ(n, 0);
    EXPECT_EQ(overlayName(120), "front_panel_s.png");

    tapToggle(*s, *s->m_zoomToggle);
    EXPECT_FALSE(s->m_zoomedOut);
    EXPECT_EQ(s->m_scrollView->getContentOffset(), scrolled);
    EXPECT_FLOAT_EQ(s->m_container->getScale(), 1.f);
    EXPECT_EQ(overlayName(120), "front_panel.png");
    // Closed panels and mines show the closed image again; opened ones their overlay.
    for (size_t i = 0; i < s->m_panels.size(); ++i) {
        const int number = s->play().board().numbers()[i];
        if (s->m_panels[i]->getTag() != GScene::kPanelOpened)
            EXPECT_EQ(s->m_panels[i]->imageName(), "back_panel.png") << i;
        else if (number >= 1 && number <= 8)
            EXPECT_EQ(overlayName(static_cast<int>(i)), std::to_string(number) + ".png") << i;
        else
            EXPECT_EQ(overlayName(static_cast<int>(i)), "front_panel.png") << i;
    }
}

// Regression: the overview's hit squares kept the unscaled panel width, so a tap on most of a
// drawn panel opened a lower-index neighbour. A tap anywhere inside the panel as drawn must
// reach that panel, with the small closed image of the fixtures (45 x 45, gaps between the
// panels) and with the game's own (90 x 90, the panels touch).
TEST(PlayScreenTouch, OverviewTapInsideADrawnPanelReachesThatPanel) {
    struct Case {
        int cols, rows;
        int smallSide;  // side of "back_panel_s.png"
    };
    for (const Case c : {Case{16, 16, 45}, Case{10, 10, 45}, Case{30, 16, 45}, Case{9, 24, 45},
                         Case{16, 16, 90}, Case{30, 16, 90}, Case{9, 24, 90}}) {
        PlayWorld world;
        world.writePng("back_panel_s.png", c.smallSide, c.smallSide);
        GScene* s = world.openScreen(2, c.cols, c.rows, 10);
        ASSERT_EQ(s->m_panels[0]->getContentSize().width, 90.f);
        tapToggle(*s, *s->m_zoomToggle);
        ASSERT_TRUE(s->m_zoomedOut);
        setFlagMode(*s, true);
        const float scale = s->m_container->getScale();
        ASSERT_LT(scale, 1.f);
        ASSERT_EQ(s->m_panels[0]->getContentSize().width, static_cast<float>(c.smallSide));
        const std::vector<int> probes{0, c.cols + 1, (c.rows / 2) * c.cols + c.cols / 2, c.cols * c.rows - 1};
        for (int i : probes) {
            // The panel as drawn: its bounding box through the container's world transform.
            const ember::Rect box = s->m_panels[static_cast<size_t>(i)]->boundingBox();
            const ember::Vec2 lo = s->m_container->convertToWorldSpace(box.origin);
            const ember::Vec2 hi = s->m_container->convertToWorldSpace(
                {box.origin.x + box.size.width, box.origin.y + box.size.height});
            for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
                for (float fy : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
                    const ember::Vec2 p{lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy};
                    ASSERT_EQ(s->panelIndexAt(p), i) << c.cols << "x" << c.rows << " (" << c.smallSide
                                                     << ") panel " << i << " at " << fx << "," << fy;
                }
            // And through a real touch at one off-centre point.
            const ember::Vec2 q{lo.x + (hi.x - lo.x) * 0.8f, lo.y + (hi.y - lo.y) * 0.2f};
            EXPECT_EQ(flaggedBy(*s, q), i)
                << c.cols << "x" << c.rows << " (" << c.smallSide << ") at " << q.x << "," << q.y;
        }
    }
}
