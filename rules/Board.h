// The board of one stage as the rules see it, with no screen: the mine table, the numbers, the
// flags, which panels are open, the mines left to flag, the first open tap and the end.
//
// A tap (open or flag mode) and an alternate tap return what they did and nothing else; the play
// screen mirrors that answer into its panel sprites, sounds and statistics. The board does not
// stop taking taps at the end of a stage: the screen stops sending them.
//
// Index = row * cols + col, row 0 at the bottom, col 0 at the left.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/FloodFill.h"
#include "rules/Grid.h"

namespace board {

// What a panel shows, as the play screen keeps it in the panel sprite's tag.
enum class PanelState : int {
    Closed = 1,  // not opened, and no mine (or the mines are not placed yet)
    Opened = 2,
    Mine = 3,    // a mine, from the first open tap to the end of the stage
};

// What one tap did.
struct TapResult {
    // The tapped panel.
    int panel = -1;
    // An open-mode tap on an unflagged panel, or a chord that acted: it counts as an open tap
    // and starts a new chain of opened panels.
    bool openTap = false;
    // This was the first open tap: the mines are on the board now.
    bool minesPlaced = false;
    // Panels opened by this tap, in the order they opened (the tapped one first, then the fill).
    std::vector<int> opened;
    // The mine that ended the game, or -1.
    int mineHit = -1;
    // An open-mode tap on a flagged panel: nothing opens, the flag shakes.
    bool nudged = false;
    bool flagged = false;
    bool unflagged = false;
    // No closed safe panel is left.
    bool cleared = false;
};

class Board {
public:
    // A board of this shape with this many mines, every panel closed and unflagged, the table
    // holding 1..cells in order (shuffle() comes next).
    void reset(const Grid& grid, int mineCount);
    // The shuffle that decides which panels may become mines (before the first open tap).
    void shuffle(const std::function<uint32_t()>& nextRandom);
    // A board brought back as it was: `cells` holds the CellBits of each panel (SavedStage.h),
    // `openTaps` the open taps played. After an open tap the mines are on it; before, the
    // table is the ordered one again (shuffle() comes next) and only flags carry over. The
    // cells must describe a board that can be (the saved form's reader checks that).
    void restore(const Grid& grid, int mineCount, const std::vector<uint8_t>& cells, int openTaps);

    // A tap on panel `index` in open mode and/or flag mode (the toggle sets exactly one).
    TapResult tap(int index, bool openMode, bool flagMode);
    // The alternate tap (a right click): on a closed panel the flag-mode tap, whatever the
    // toggle shows; on an opened number whose flagged neighbours equal its number, the chord:
    // every unflagged closed neighbour opens as a tap opens it (a wrongly flagged neighbour's
    // mine ends the game). Anything else does nothing.
    TapResult altTap(int index);
    // What a chord on `index` covers: on an opened number (1..8) its closed, unflagged
    // neighbours in the fill's order (which the chord opens once its flags match the number);
    // empty on any other panel.
    std::vector<int> chordTargets(int index) const;

    // Hidden, unflagged mines (what the hint may flag), in board order.
    bool hasUnflaggedMine() const;
    std::vector<int> unflaggedMines() const;
    // Flags a hidden, unflagged mine for the hint; false (nothing changed) for any other panel.
    bool flagHint(int index);

    // The whole placement for a first open tap at (col, row); tap() calls it. Its steps carry
    // the names the placement order is written with.
    void placeMines(int col, int row);
    void chk9Panels(int col, int row);
    void setZero9Panels(int col, int row);
    void settleMines();
    void setNumber();

    const Grid& grid() const { return grid_; }
    int size() const { return grid_.size(); }
    bool contains(int index) const { return index >= 0 && index < grid_.size(); }
    int mineCount() const { return mineCount_; }
    bool isMine(int index) const;
    bool isOpened(int index) const { return opened_[static_cast<size_t>(index)] != 0; }
    bool isFlagged(int index) const { return marks_[static_cast<size_t>(index)] != 0; }
    // 0 no mine around, 1..8 mines around, kMineNumber a mine (0 everywhere before placement).
    int number(int index) const { return numbers_[static_cast<size_t>(index)]; }
    PanelState state(int index) const;
    // Mines minus flags placed; negative when more flags than mines are down.
    int minesLeft() const { return minesLeft_; }
    int openTaps() const { return openTaps_; }
    bool started() const { return started_; }
    bool hitMine() const { return mineHit_ >= 0; }
    bool cleared() const { return closedSafe_ == 0; }
    int flaggedAround(int index) const;

    // The tables as the rules write them: numbers, marks (0/1) and the mine table (a shuffle of
    // 1..cells before the first open tap, then kMineCell for a mine and 0 for a safe panel).
    const std::vector<int>& numbers() const { return numbers_; }
    const std::vector<int>& marks() const { return marks_; }
    const std::vector<int>& table() const { return table_; }
    int bombLine() const { return bombLine_; }

private:
    // Opens `index` as an open tap does: a mine ends the game, a closed safe panel opens and,
    // with no mine around, the fill opens the area around it.
    void openFrom(int index, TapResult& result);
    void toggleFlag(int index, TapResult& result);
    void chord(int index, TapResult& result);

    Grid grid_;
    int mineCount_ = 0;
    std::vector<int> table_;
    std::vector<int> numbers_;
    std::vector<int> marks_;
    std::vector<uint8_t> opened_;
    int bombLine_ = 0;
    int openTaps_ = 0;
    int bombSetTap_ = 1;  // the open tap that places the mines
    bool started_ = false;
    int minesLeft_ = 0;
    int mineHit_ = -1;
    int closedSafe_ = 0;  // closed panels that are not known mines
    std::vector<FillFrame> fillStack_;  // the fill's scratch, kept between taps
};

}  // namespace board
