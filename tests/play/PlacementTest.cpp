// Shuffle, first-open safety, mine count and numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "rules/Layout.h"
#include "rules/MinePlacement.h"
#include "rules/Shuffle.h"

using namespace board;

namespace {

std::function<uint32_t()> sequence(std::vector<uint32_t> values) {
    auto pos = std::make_shared<size_t>(0);
    return [values, pos] { return values[(*pos)++ % values.size()]; };
}

int countMines(const std::vector<int>& numbers) {
    return static_cast<int>(std::count(numbers.begin(), numbers.end(), kMineNumber));
}

}  // namespace

TEST(Shuffle, SwapsEachCellWithTheDrawnCellUsingUnsignedModulo) {
    const Grid g{2, 2};
    auto table = orderedTable(g);
    ASSERT_EQ(table, (std::vector<int>{1, 2, 3, 4}));
    // 0xFFFFFFFF mod 4 is 3; a signed reduction would give -1 and index out of the board.
    shuffleSwapAny(table, g, sequence({0xFFFFFFFFu, 0, 2, 1}));
    EXPECT_EQ(table, (std::vector<int>{2, 1, 3, 4}));
}

TEST(Shuffle, KeepsEveryNumberOnce) {
    const Grid g{30, 16};
    auto table = orderedTable(g);
    std::mt19937 gen(7);
    shuffleSwapAny(table, g, [&] { return static_cast<uint32_t>(gen()); });
    auto sorted = table;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, orderedTable(g));
    EXPECT_NE(table, orderedTable(g));
}

struct FirstTapCase {
    const char* name;
    int cols, rows, bombs, col, row;
    int safeCells;  // size of the safe block
    uint32_t seeds = 300;
};

class FirstTap : public ::testing::TestWithParam<FirstTapCase> {};

TEST_P(FirstTap, NeverHitsAMineAndPlacesTheExactCount) {
    const FirstTapCase& c = GetParam();
    const Grid g{c.cols, c.rows};
    for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
        std::mt19937 gen(seed);
        auto table = orderedTable(g);
        shuffleSwapAny(table, g, [&] { return static_cast<uint32_t>(gen()); });
        std::vector<int> numbers(static_cast<size_t>(g.size()), 0);
        placeMines(table, numbers, g, c.col, c.row, c.bombs);

        ASSERT_EQ(countMines(numbers), c.bombs) << "seed " << seed;
        int safe = 0;
        for (int r = c.row - 1; r <= c.row + 1; ++r)
            for (int col = c.col - 1; col <= c.col + 1; ++col)
                if (g.contains(col, r)) {
                    ++safe;
                    ASSERT_NE(numbers[static_cast<size_t>(g.index(col, r))], kMineNumber)
                        << "seed " << seed;
                }
        ASSERT_EQ(safe, c.safeCells);
        ASSERT_EQ(numbers[static_cast<size_t>(g.index(c.col, c.row))], 0) << "seed " << seed;
        for (int i = 0; i < g.size(); ++i) {
            const int v = table[static_cast<size_t>(i)];
            ASSERT_TRUE(v == 0 || v == kMineCell);
            ASSERT_EQ(v == kMineCell, numbers[static_cast<size_t>(i)] == kMineNumber);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FirstTap,
    ::testing::Values(FirstTapCase{"Interior", 9, 9, 10, 4, 4, 9},
                      FirstTapCase{"Corner", 9, 9, 10, 0, 0, 4},
                      FirstTapCase{"FarCorner", 9, 9, 10, 8, 8, 4},
                      FirstTapCase{"BottomEdge", 9, 9, 10, 4, 0, 6},
                      FirstTapCase{"LeftEdge", 30, 16, 99, 0, 7, 6},
                      FirstTapCase{"TightBoard", 4, 4, 7, 1, 2, 9},  // 7 + 9 = 16 cells
                      FirstTapCase{"CrazyHalf", 16, 16, 128, 5, 9, 9},
                      // Thresholds past 1000: a cell lifted by a fixed 1000 would be lifted
                      // again and add mines.
                      FirstTapCase{"HugeCrazy", 100, 100, 5000, 50, 50, 9, 20},
                      FirstTapCase{"HugeCrazyCorner", 100, 100, 5000, 99, 0, 4, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstTap, ChainedBumpMovesTheNextNumberOutToo) {
    // The safe block at (1, 1) of a 5 x 3 board holds 9..1 in visiting order: each pass can
    // lift only the last cell it reaches, and the cell that then sits at the threshold was
    // visited earlier, so only further passes move it out.
    const Grid g{5, 3};
    std::vector<int> table(static_cast<size_t>(g.size()));
    const int order[9][2] = {{1, 1}, {1, 2}, {1, 0}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (int k = 0; k < 9; ++k) table[static_cast<size_t>(g.index(order[k][0], order[k][1]))] = 9 - k;
    int next = 10;
    for (auto& v : table)
        if (v == 0) v = next++;  // the six cells outside: 10..15
    std::vector<int> numbers(table.size(), 0);
    const int line = placeMines(table, numbers, g, 1, 1, 1);
    EXPECT_EQ(line, 10);
    EXPECT_EQ(countMines(numbers), 1);
    // The only mine is the cell that held 10: (3, 0).
    EXPECT_EQ(numbers[static_cast<size_t>(g.index(3, 0))], kMineNumber);
}

TEST(Numbers, CountTheEightNeighboursAndClipAtEdges) {
    // Mines around the centre of a 3 x 3 board, centre safe: it shows 8.
    const Grid g{3, 3};
    std::vector<int> table(9, kMineCell);
    table[4] = 0;
    std::vector<int> numbers(9, kMineNumber);
    numbers[4] = 0;
    numberPanels(table, g, numbers);
    EXPECT_EQ(numbers[4], 8);
    // A mine counts itself in the 3 x 3 block; a corner sees only its 2 x 2 block.
    EXPECT_EQ(countMinesAround(table, g, 0), 3);
    EXPECT_EQ(countMinesAround(table, g, 4), 8);
}

TEST(Numbers, ZeroStaysZeroAndMinesKeep99) {
    const Grid g{4, 1};
    std::vector<int> table{kMineCell, 0, 0, 0};
    std::vector<int> numbers{kMineNumber, 0, 0, 0};
    numberPanels(table, g, numbers);
    EXPECT_EQ(numbers, (std::vector<int>{kMineNumber, 1, 0, 0}));
}

TEST(Board, SmallUpToNineByNine) {
    EXPECT_TRUE(isSmallBoard({9, 9}));
    EXPECT_TRUE(isSmallBoard({8, 9}));
    EXPECT_FALSE(isSmallBoard({10, 9}));
    EXPECT_FALSE(isSmallBoard({9, 10}));
}
