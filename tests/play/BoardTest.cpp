// The board model with no engine: taps, flags, the hint's flag and the alternate tap's chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/Board.h"
#include "rules/MinePlacement.h"

using namespace board;

namespace {

// Feeds the board's shuffle the draws that lay the given mines out (values 1..k on the mine
// cells, the rest above them), so a first open tap away from them keeps them where they are.
void layMines(Board& b, const Grid& g, std::vector<int> mines) {
    std::sort(mines.begin(), mines.end());
    b.reset(g, static_cast<int>(mines.size()));
    std::vector<int> wanted(static_cast<size_t>(g.size()));
    int next = static_cast<int>(mines.size()) + 1, mine = 1;
    for (int i = 0; i < g.size(); ++i)
        wanted[static_cast<size_t>(i)] = std::binary_search(mines.begin(), mines.end(), i) ? mine++ : next++;
    std::vector<int> table = b.table();
    std::vector<uint32_t> draws;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto j = static_cast<size_t>(std::find(table.begin() + static_cast<long>(i), table.end(), wanted[i]) - table.begin());
        draws.push_back(static_cast<uint32_t>(j));
        std::swap(table[i], table[j]);
    }
    size_t pos = 0;
    b.shuffle([&] { return draws[pos++]; });
}

// 7 x 3, rows 0..2 from the bottom: a column of mines at col 0 and one at col 4.
//   row 2:  M 2 0 2 M 2 0
//   row 1:  M 3 0 3 M 3 0
//   row 0:  M 2 0 2 M 2 0
// The first open tap at (6, 1) opens cols 5 and 6; a tap at (1, 1) opens its 3 alone.
constexpr Grid kWall{7, 3};
int at(int col, int row) { return kWall.index(col, row); }

Board wallBoard() {
    Board b;
    layMines(b, kWall, {at(0, 0), at(0, 1), at(0, 2), at(4, 0), at(4, 1), at(4, 2)});
    const TapResult first = b.tap(at(6, 1), true, false);
    EXPECT_TRUE(first.minesPlaced);
    EXPECT_EQ(first.opened.size(), 6u);
    const TapResult second = b.tap(at(1, 1), true, false);
    EXPECT_EQ(second.opened, std::vector<int>{at(1, 1)});
    EXPECT_EQ(b.number(at(1, 1)), 3);
    return b;
}

int openedCount(const Board& b) {
    int n = 0;
    for (int i = 0; i < b.size(); ++i) n += b.isOpened(i);
    return n;
}

}  // namespace

TEST(Board, FirstOpenTapPlacesTheMinesAwayFromItAndOpensTheFill) {
    Board b = wallBoard();
    EXPECT_TRUE(b.started());
    EXPECT_EQ(b.openTaps(), 2);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(b.state(at(0, row)), PanelState::Mine);
        EXPECT_EQ(b.state(at(5, row)), PanelState::Opened);
        EXPECT_EQ(b.state(at(2, row)), PanelState::Closed);
    }
    EXPECT_FALSE(b.cleared());
    EXPECT_EQ(b.minesLeft(), 6);
}

TEST(Board, TapsOnFlagsAndOpenedPanels) {
    Board b = wallBoard();
    // Flag mode: a closed panel flags and unflags, an opened one stays as it is.
    TapResult r = b.tap(at(2, 1), false, true);
    EXPECT_TRUE(r.flagged);
    EXPECT_EQ(b.minesLeft(), 5);
    r = b.tap(at(2, 1), true, false);  // open mode on a flag: the flag shakes, nothing opens
    EXPECT_TRUE(r.nudged);
    EXPECT_FALSE(r.openTap);
    EXPECT_TRUE(r.opened.empty());
    r = b.tap(at(2, 1), false, true);
    EXPECT_TRUE(r.unflagged);
    EXPECT_EQ(b.minesLeft(), 6);
    r = b.tap(at(6, 0), false, true);
    EXPECT_FALSE(r.flagged || r.unflagged);
    // An open tap on an opened panel still counts as an open tap but opens nothing.
    r = b.tap(at(6, 0), true, false);
    EXPECT_TRUE(r.openTap);
    EXPECT_TRUE(r.opened.empty());
    // A mine ends the game and opens nothing.
    r = b.tap(at(4, 2), true, false);
    EXPECT_EQ(r.mineHit, at(4, 2));
    EXPECT_TRUE(b.hitMine());
    EXPECT_FALSE(b.isOpened(at(4, 2)));
}

TEST(Board, HintFlagsOnlyAHiddenUnflaggedMine) {
    Board b = wallBoard();
    EXPECT_EQ(b.unflaggedMines(), (std::vector<int>{at(0, 0), at(4, 0), at(0, 1), at(4, 1), at(0, 2), at(4, 2)}));
    EXPECT_FALSE(b.flagHint(at(2, 0)));  // safe
    EXPECT_TRUE(b.flagHint(at(4, 1)));
    EXPECT_FALSE(b.flagHint(at(4, 1)));  // flagged already
    EXPECT_EQ(b.minesLeft(), 5);
    for (int m : {at(0, 0), at(0, 1), at(0, 2), at(4, 0), at(4, 2)}) EXPECT_TRUE(b.flagHint(m));
    EXPECT_FALSE(b.hasUnflaggedMine());
}

struct AltTapCase {
    const char* name;
    std::vector<int> flags;  // flagged before the alternate tap
    int panel;               // where the alternate tap lands
    bool acts;               // counts as an open tap (the chord opened something or hit a mine)
    int opened;              // panels it opened
    int mineHit;             // -1: none
    bool cleared;
    bool flagged, unflagged;
};

class AltTap : public ::testing::TestWithParam<AltTapCase> {};

TEST_P(AltTap, FlagsAClosedPanelOrChordsAnOpenedNumber) {
    const AltTapCase& c = GetParam();
    Board b = wallBoard();
    for (int f : c.flags) ASSERT_TRUE(b.tap(f, false, true).flagged);
    const int openedBefore = openedCount(b), tapsBefore = b.openTaps(), leftBefore = b.minesLeft();
    const TapResult r = b.altTap(c.panel);
    EXPECT_EQ(r.openTap, c.acts);
    EXPECT_EQ(static_cast<int>(r.opened.size()), c.opened);
    EXPECT_EQ(openedCount(b), openedBefore + c.opened);
    EXPECT_EQ(r.mineHit, c.mineHit);
    EXPECT_EQ(b.hitMine(), c.mineHit >= 0);
    EXPECT_EQ(r.cleared, c.cleared);
    EXPECT_EQ(r.flagged, c.flagged);
    EXPECT_EQ(r.unflagged, c.unflagged);
    EXPECT_EQ(b.openTaps(), tapsBefore + (c.acts ? 1 : 0));
    EXPECT_EQ(b.minesLeft(), leftBefore - (c.flagged ? 1 : 0) + (c.unflagged ? 1 : 0));
    for (int q : r.opened) EXPECT_FALSE(b.isMine(q) || b.isFlagged(q)) << q;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AltTap,
    ::testing::Values(
        // On the 3 at (1, 1), whose mines are the three of col 0.
        AltTapCase{"NoFlagsDoesNothing", {}, at(1, 1), false, 0, -1, false, false, false},
        AltTapCase{"FewerFlagsDoNothing", {at(0, 0), at(0, 1)}, at(1, 1), false, 0, -1, false, false, false},
        AltTapCase{"MoreFlagsDoNothing", {at(0, 0), at(0, 1), at(0, 2), at(2, 1)}, at(1, 1), false, 0, -1, false,
                   false, false},
        // Every unflagged closed neighbour opens; the 0s among them fill, and the stage is clear.
        AltTapCase{"RightFlagsOpenTheRestWithTheFill", {at(0, 0), at(0, 1), at(0, 2)}, at(1, 1), true, 8, -1, true,
                   false, false},
        // A wrong flag leaves a mine unflagged: the panels before it in the fill's order open, its mine
        // ends the game.
        AltTapCase{"AWrongFlagsMineEndsTheGame", {at(0, 0), at(0, 1), at(1, 2)}, at(1, 1), true, 7, at(0, 2), false,
                   false, false},
        // On the 3 at (5, 1), flagged all round: nothing left to open.
        AltTapCase{"NothingLeftToOpen", {at(4, 0), at(4, 1), at(4, 2)}, at(5, 1), false, 0, -1, false, false, false},
        // An opened panel with no mine around.
        AltTapCase{"OnAZeroDoesNothing", {}, at(6, 1), false, 0, -1, false, false, false},
        // A closed panel flags or unflags, mine or not.
        AltTapCase{"ClosedPanelFlags", {}, at(2, 1), false, 0, -1, false, true, false},
        AltTapCase{"ClosedMineFlags", {}, at(0, 1), false, 0, -1, false, true, false},
        AltTapCase{"FlaggedPanelUnflags", {at(2, 1)}, at(2, 1), false, 0, -1, false, false, true},
        AltTapCase{"OutsideTheBoardDoesNothing", {}, 21, false, 0, -1, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AltTap, BeforeTheFirstOpenTapOnlyFlags) {
    Board b;
    layMines(b, kWall, {at(0, 0)});
    TapResult r = b.altTap(at(3, 1));
    EXPECT_TRUE(r.flagged);
    EXPECT_FALSE(b.started());
    EXPECT_EQ(b.openTaps(), 0);
}

// What a held chord shows pressed: the closed, unflagged neighbours of an opened number, whatever
// the flags around it say; nothing on a closed panel, a zero or off the board.
TEST(ChordTargets, TheClosedUnflaggedNeighboursOfAnOpenedNumber) {
    Board b = wallBoard();
    ASSERT_TRUE(b.tap(at(0, 1), false, true).flagged);
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The 3 at (1, 1): its eight neighbours but itself opened, less the flag at (0, 1).
    EXPECT_EQ(sorted(b.chordTargets(at(1, 1))), sorted({at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(0, 2), at(1, 2), at(2, 2)}));
    // The 3 at (5, 1): col 4's mines; cols 5 and 6 are open.
    EXPECT_EQ(sorted(b.chordTargets(at(5, 1))), sorted({at(4, 0), at(4, 1), at(4, 2)}));
    for (int none : {at(2, 1), at(0, 1), at(6, 1), -1, 21}) EXPECT_TRUE(b.chordTargets(none).empty()) << none;
    // The chord that acts opens exactly those that are safe, in the same order.
    for (int f : {at(0, 0), at(0, 2)}) ASSERT_TRUE(b.tap(f, false, true).flagged);
    const std::vector<int> targets = b.chordTargets(at(1, 1));
    EXPECT_EQ(b.altTap(at(1, 1)).opened.front(), targets.front());
}
