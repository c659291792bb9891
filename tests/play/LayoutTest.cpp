// Panel positions and hit squares.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "rules/Layout.h"

using namespace board;

TEST(Layout, PanelPositionsForEvenAndOddRowCounts) {
    struct Case {
        const char* what;
        int cols, rows, col, row;
        float x, y;
    };
    const Case cases[] = {
        // Small boards on the screen, centred on (405, 719); an even row count shifts by half
        // a panel on both axes, also with an odd column count.
        {"small 9x9 centre", 9, 9, 4, 4, 405, 719},
        {"small 9x9 corner", 9, 9, 0, 0, 45, 359},
        {"small 9x8 corner", 9, 8, 0, 0, 45 + 45, 359 + 45},
        {"small 9x8 top right", 9, 8, 8, 7, 765 + 45, 989 + 45},
        // Large, wide boards in their container: W = 30*90+180 = 2880, H = 16*90+180 = 1620.
        {"large 30x16 origin", 30, 16, 0, 0, -1350 + 45 + 1440, 810 - 720 + 45},
        {"large 30x15 origin", 30, 15, 0, 0, -1350 + 1440, 765 - 630},
        // Large with nine columns: columns around the screen's centre, rows centred in the
        // container (H = 1620).
        {"large 9x16", 9, 16, 4, 8, 405 + 45, 810 + 45},
        {"large 9x13 corner", 9, 13, 0, 0, 45, 675 - 540},
    };
    for (const Case& c : cases) {
        const Point p = panelPosition({c.cols, c.rows}, c.col, c.row, 90, 90);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.what;
    }
}

// Regression: boards of nine columns or fewer had their rows placed around the screen's centre
// inside a container of another height, leaving rows outside it where scrolling never reaches.
// Every panel must lie within the area the scroll view can show: the container, or the viewport
// where the container is narrower than it.
TEST(Layout, EveryPanelOfALargeBoardLiesWhereScrollingReaches) {
    for (const Grid g : {Grid{9, 10}, Grid{9, 13}, Grid{9, 16}, Grid{9, 24}, Grid{5, 30}, Grid{10, 9},
                         Grid{30, 16}, Grid{16, 16}}) {
        const float w = std::max(810.f, static_cast<float>(containerWidth(g)));
        const float h = static_cast<float>(containerHeight(g));
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.cols; ++col) {
                const Point p = panelPosition(g, col, row, 90, 90);
                ASSERT_TRUE(p.x - 45 >= 0 && p.x + 45 <= w && p.y - 45 >= 0 && p.y + 45 <= h)
                    << g.cols << "x" << g.rows << " panel " << col << "," << row;
            }
    }
}

TEST(Layout, OverviewFitsTheContainerIntoTheViewport) {
    EXPECT_FLOAT_EQ(overviewScale({16, 16}), 810.f / 1620.f);
    EXPECT_FLOAT_EQ(overviewScale({30, 16}), 810.f / 2880.f);
    EXPECT_FLOAT_EQ(overviewScale({9, 30}), 900.f / 2880.f);
}

TEST(Layout, LargeBoardHitSquareFollowsTheScrollOffset) {
    const HitRect r = largeBoardHit({100, 200}, 90, 1.f, -30.7f, -400.2f);
    // The offset is truncated toward zero: -30 and -130 (270 - 400.2 = -130.2).
    EXPECT_FLOAT_EQ(r.left, 100 - 45 - 30);
    EXPECT_FLOAT_EQ(r.bottom, 200 - 45 - 130);
    EXPECT_FLOAT_EQ(r.width, 90);
    EXPECT_FLOAT_EQ(r.height, 90);
}

TEST(Layout, OverviewHitSquareIsThePanelAsDrawn) {
    const float s = 0.5f;
    const HitRect r = largeBoardHit({135, 135}, 90, s, 0, 0);
    EXPECT_FLOAT_EQ(r.width, 45);
    EXPECT_FLOAT_EQ(r.left, 67.5f - 22.5f);
    EXPECT_FLOAT_EQ(r.bottom, 67.5f - 22.5f + 270);
    EXPECT_TRUE(r.contains({r.left, r.bottom}));
    EXPECT_TRUE(r.contains({r.left + 45, r.bottom + 45}));
    EXPECT_FALSE(r.contains({r.left + 45.01f, r.bottom}));
}

// Every panel's centre hits that panel, on small and large boards, scrolled and in the overview;
// a point beside the board hits none.
TEST(Layout, ATapHitsThePanelTheLayoutPutsThere) {
    struct Case {
        Grid grid;
        float scale, ox, oy;
    };
    for (const Case c : {Case{{9, 9}, 1, 0, 0}, Case{{8, 8}, 1, 0, 0}, Case{{16, 16}, 1, -300.4f, -250.6f},
                         Case{{30, 16}, overviewScale({30, 16}), 0, 0}, Case{{9, 24}, 1, 0, -900}}) {
        const bool small = isSmallBoard(c.grid);
        for (int row = 0; row < c.grid.rows; ++row)
            for (int col = 0; col < c.grid.cols; ++col) {
                const Point p = panelPosition(c.grid, col, row, 90, 90);
                const Point centre = small ? p
                                           : Point{c.scale * p.x + std::trunc(c.ox),
                                                   c.scale * p.y + std::trunc(c.oy + kBoardBottom)};
                ASSERT_EQ(panelAt(c.grid, centre, 90, 90, c.scale, c.ox, c.oy), c.grid.index(col, row))
                    << c.grid.cols << "x" << c.grid.rows << " at " << col << "," << row;
            }
        EXPECT_EQ(panelAt(c.grid, {-500, -500}, 90, 90, c.scale, c.ox, c.oy), -1);
    }
}
