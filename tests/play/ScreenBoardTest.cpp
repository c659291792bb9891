// The play screen's board as built, and the first open tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/MinePlacement.h"
#include "progress/Statistics.h"
#include "tests/play/PlayWorld.h"

namespace {

int mines(const GScene& s) {
    return static_cast<int>(std::count(s.play().board().numbers().begin(), s.play().board().numbers().end(), GScene::kMineNumber));
}

}  // namespace

TEST(PlayScreenBoard, SmallUpToNineByNineLargeBeyond) {
    struct Case {
        int cols, rows;
        bool small;
    };
    for (const Case c : {Case{9, 9, true}, Case{10, 9, false}, Case{9, 10, false}}) {
        PlayWorld world;
        GScene* s = world.openScreen(2, c.cols, c.rows, 10);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_smallBoard, c.small) << c.cols << "x" << c.rows;
        EXPECT_EQ(s->m_scrollView != nullptr, !c.small);
        ASSERT_EQ(s->m_panels.size(), static_cast<size_t>(c.cols * c.rows));
        // Small boards lie on the screen at z 2, large ones in the container at z 3.
        ember::Node* parent = s->m_panels[0]->getParent();
        EXPECT_EQ(parent, c.small ? static_cast<ember::Node*>(s) : s->m_container.get());
        EXPECT_EQ(s->m_panels[0]->getZOrder(), c.small ? 2 : 3);
        for (const auto& p : s->m_panels) ASSERT_EQ(p->getTag(), GScene::kPanelClosed);
        EXPECT_EQ(s->play().board().minesLeft(), 10);
    }
}

TEST(PlayScreenBoard, CrazyBoardIsHalfMinesWhateverTheTableSays) {
    PlayWorld world;
    GScene* s = world.openScreen(4, 16, 16, 10);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->play().board().mineCount(), 128);
    s->tapPanel(s->m_panels[100].get(), 100);
    EXPECT_EQ(mines(*s), 128);
    EXPECT_FALSE(s->play().gameOver());
}

TEST(PlayScreenBoard, LargeBoardStartsWithItsTopEdgeAtTheViewportTop) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    const ember::Vec2 offset = s->m_scrollView->getContentOffset();
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 900 - (16 * 90 + 180));
    EXPECT_EQ(s->m_container->getContentSize(), ember::Size(16 * 90 + 180, 16 * 90 + 180));
    EXPECT_EQ(s->m_scrollView->getPosition(), ember::Vec2(0, 270));
}

// The first open tap: mines placed around it, a play counted, the timer started.
TEST(PlayScreenBoard, FirstOpenTapNeverLoses) {
    struct Case {
        const char* where;
        int col, row;
    };
    const Case cases[] = {{"interior", 7, 8}, {"corner", 0, 0}, {"far corner", 15, 15}, {"edge", 0, 9}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            PlayWorld world;
            ember::seedRandom(seed);
            GScene* s = world.openScreen(2, 16, 16, 40);
            const int i = c.row * 16 + c.col;
            s->tapPanel(s->m_panels[static_cast<size_t>(i)].get(), i);
            ASSERT_FALSE(s->play().gameOver()) << c.where << " seed " << seed;
            ASSERT_EQ(mines(*s), 40) << c.where << " seed " << seed;
            ASSERT_EQ(s->play().board().numbers()[static_cast<size_t>(i)], 0);
            ASSERT_EQ(s->m_panels[static_cast<size_t>(i)]->getTag(), GScene::kPanelOpened);
            ASSERT_TRUE(s->play().started());
            ASSERT_EQ(stats::getPlayCount(2), 1);
            PlayWorld::frames(30);
            EXPECT_NEAR(s->play().playTime(), 0.5f, 0.02f);
        }
    }
}

// The screen places its mines with the same composition the placement tests run on a bare
// table: from the same shuffle both give the same mines, numbers and threshold, and exactly the
// mine panels carry the mine tag.
TEST(PlayScreenBoard, PlacementIsTheRulesPlacement) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        PlayWorld world;
        ember::seedRandom(seed);
        GScene* s = world.openScreen(2, 16, 16, 40);
        std::vector<int> table = s->play().board().table();
        std::vector<int> numbers(table.size(), 0);
        const int i = 3 * 16 + 5;
        const int line = board::placeMines(table, numbers, s->grid(), 5, 3, s->play().board().mineCount());
        s->tapPanel(s->m_panels[static_cast<size_t>(i)].get(), i);
        EXPECT_EQ(s->play().board().table(), table) << "seed " << seed;
        EXPECT_EQ(s->play().board().numbers(), numbers) << "seed " << seed;
        EXPECT_EQ(s->play().board().bombLine(), line) << "seed " << seed;
        for (size_t k = 0; k < numbers.size(); ++k)
            ASSERT_EQ(s->m_panels[k]->getTag() == GScene::kPanelMine, numbers[k] == board::kMineNumber) << k;
    }
}

TEST(PlayScreenBoard, FlagsBeforeTheFirstTapDoNotStopThePlacement) {
    PlayWorld world;
    GScene* s = world.openScreen(3, 9, 9, 10);
    s->setFlagMode(true);
    s->tapPanel(s->m_panels[80].get(), 80);
    EXPECT_EQ(s->play().board().openTaps(), 0);
    s->setFlagMode(false);
    s->tapPanel(s->m_panels[40].get(), 40);
    EXPECT_EQ(mines(*s), 10);
    EXPECT_EQ(s->play().board().marks()[80], 1);
    EXPECT_TRUE(s->play().started());
}

// Tables asking for impossible boards still give a board that plays: never more mines than
// panels, and the first tap stays safe.
TEST(PlayScreenBoard, ImpossibleMineCountsStillPlay) {
    struct Case {
        int cols, rows, bombs;
    };
    for (const Case c : {Case{1, 1, 5}, Case{2, 3, 100}, Case{4, 4, -3}, Case{9, 9, 81}}) {
        PlayWorld world;
        GScene* s = world.openScreen(2, c.cols, c.rows, c.bombs);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->play().board().mineCount(), 0);
        EXPECT_LE(s->play().board().mineCount(), s->grid().cols * s->grid().rows);  // the table may also be refused whole
        const int i = static_cast<int>(s->m_panels.size()) / 2;
        s->tapPanel(s->m_panels[static_cast<size_t>(i)].get(), i);
        EXPECT_FALSE(s->play().gameOver()) << c.cols << "x" << c.rows << " with " << c.bombs;
        EXPECT_LE(mines(*s), s->play().board().mineCount());
    }
}
