/*
 * Runs one minefield, from reset or restore through taps to a hit mine or a count of safe panels
 * left. Mines are settled during the first open tap, since the placement needs the tapped column
 * and row; until then only flags can change the panels. Afterwards tap and chord both open through
 * openFrom, which floods outward from a panel numbered zero, while each public action reports its
 * effects in a TapResult. The counters closedSafe_ and minesLeft_ are adjusted beside every change
 * to the panels rather than recounted, so a new way to open or flag must adjust them too.
 */
#include "rules/Board.h"

#include "rules/MinePlacement.h"
#include "rules/SavedStage.h"
#include "rules/Shuffle.h"

namespace board {

void Board::reset(const Grid& grid, int mineCount) {
    grid_ = grid;
    mineCount_ = mineCount;
    table_ = orderedTable(grid);
    const auto cells = static_cast<size_t>(grid.size());
    numbers_.assign(cells, 0);
    marks_.assign(cells, 0);
    opened_.assign(cells, 0);
    bombLine_ = 0;
    openTaps_ = 0;
    bombSetTap_ = 1;
    started_ = false;
    minesLeft_ = mineCount;
    mineHit_ = -1;
    // Counts every panel until mines exist; placing them subtracts one per mine. On a 9 by 9 grid
    // with 10 mines it goes from 81 to 71, then drops by one per opened panel.
    closedSafe_ = grid.size();
}

void Board::shuffle(const std::function<uint32_t()>& nextRandom) { shuffleSwapAny(table_, grid_, nextRandom); }

void Board::restore(const Grid& grid, int mineCount, const std::vector<uint8_t>& cells, int openTaps) {
    reset(grid, mineCount);
    // Cells of the wrong length leave the freshly reset board, with no flags and nothing started.
    if (cells.size() != static_cast<size_t>(grid.size())) return;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] & kCellFlagged) {
            marks_[i] = 1;
            minesLeft_ -= 1;
        }
    }
    // Flags are restored above this return because they can be set before the first open tap, when
    // openTaps is still 0.
    if (openTaps < bombSetTap_) return;  // not started: the shuffle decides the mines later
    for (size_t i = 0; i < cells.size(); ++i) {
        table_[i] = (cells[i] & kCellMine) ? kMineCell : 0;
        if (cells[i] & kCellMine) {
            numbers_[i] = kMineNumber;
            closedSafe_ -= 1;
        }
        if (cells[i] & kCellOpened) {
            opened_[i] = 1;
            closedSafe_ -= 1;
        }
    }
    numberPanels(table_, grid_, numbers_);
    bombLine_ = mineCount;
    openTaps_ = openTaps;
    started_ = true;
}

bool Board::isMine(int index) const { return numbers_[static_cast<size_t>(index)] == kMineNumber; }

PanelState Board::state(int index) const {
    if (isOpened(index)) return PanelState::Opened;
    return isMine(index) ? PanelState::Mine : PanelState::Closed;
}

int Board::flaggedAround(int index) const {
    int n = 0;
    for (const Step& s : kFillOrder) {
        const int col = grid_.colOf(index) + s.dCol, row = grid_.rowOf(index) + s.dRow;
        if (grid_.contains(col, row) && isFlagged(grid_.index(col, row))) ++n;
    }
    return n;
}

void Board::placeMines(int col, int row) {
    bombLine_ = mineCount_;
    // Mines are recognised through numbers_, so the count below is right only after the placement
    // has run. The line is set first because chk9Panels passes it on and replaces it, and
    // settleMines reads the result.
    composePlacement(*this, col, row);
    for (int i = 0; i < size(); ++i)
        if (isMine(i)) closedSafe_ -= 1;  // nothing is open yet at the first open tap
}

void Board::chk9Panels(int col, int row) { bombLine_ = bumpSafeBlock(table_, grid_, col, row, bombLine_); }
void Board::setZero9Panels(int col, int row) { clearSafeBlock(table_, grid_, col, row); }
void Board::settleMines() { board::settleMines(table_, numbers_, bombLine_); }
void Board::setNumber() { numberPanels(table_, grid_, numbers_); }

TapResult Board::tap(int index, bool openMode, bool flagMode) {
    TapResult result;
    if (!contains(index)) return result;
    result.panel = index;
    if (openMode && !isFlagged(index)) {
        result.openTap = true;
        openTaps_ += 1;
        // Compared after the increment, so the very first open tap places the mines before
        // openFrom looks at the panel.
        if (openTaps_ == bombSetTap_) {
            started_ = true;
            result.minesPlaced = true;
            placeMines(grid_.colOf(index), grid_.rowOf(index));
        }
        openFrom(index, result);
    } else if (openMode) {
        result.nudged = true;
    }
    if (flagMode) toggleFlag(index, result);
    result.cleared = cleared();
    return result;
}

TapResult Board::altTap(int index) {
    TapResult result;
    if (!contains(index)) return result;
    result.panel = index;
    if (!isOpened(index))
        toggleFlag(index, result);
    else
        chord(index, result);
    result.cleared = cleared();
    return result;
}

void Board::openFrom(int index, TapResult& result) {
    // A hit mine is not marked opened and leaves closedSafe_ alone, so that counter stays a count
    // of safe panels.
    if (isMine(index)) {
        mineHit_ = index;
        result.mineHit = index;
        return;
    }
    if (isOpened(index)) return;
    opened_[static_cast<size_t>(index)] = 1;
    closedSafe_ -= 1;
    result.opened.push_back(index);
    if (number(index) != 0) return;
    floodFill(
        grid_, index,
        [&](int q) {
            // Flagged panels are neither opened nor passed through, so a flag inside an empty
            // region survives the flood.
            if (isOpened(q) || isMine(q) || isFlagged(q)) return false;
            opened_[static_cast<size_t>(q)] = 1;
            closedSafe_ -= 1;
            result.opened.push_back(q);
            return number(q) == 0;
        },
        fillStack_);
}

// Flags are not limited to the number of mines: with 1 mine and 2 flags, minesLeft_ is -1.
void Board::toggleFlag(int index, TapResult& result) {
    if (isOpened(index)) return;
    int& mark = marks_[static_cast<size_t>(index)];
    if (mark == 1) {
        mark = 0;
        minesLeft_ += 1;
        result.unflagged = true;
    } else {
        mark = 1;
        minesLeft_ -= 1;
        result.flagged = true;
    }
}

std::vector<int> Board::chordTargets(int index) const {
    std::vector<int> targets;
    if (!contains(index) || !isOpened(index) || number(index) < 1 || number(index) > 8) return targets;
    for (const Step& s : kFillOrder) {
        const int col = grid_.colOf(index) + s.dCol, row = grid_.rowOf(index) + s.dRow;
        if (!grid_.contains(col, row)) continue;
        const int q = grid_.index(col, row);
        if (!isOpened(q) && !isFlagged(q)) targets.push_back(q);
    }
    return targets;
}

void Board::chord(int index, TapResult& result) {
    const int n = number(index);
    // The flags must match the number in count, not in place. A 2 with two flags opens its other
    // closed neighbours, and if one flag is wrong, a real mine is among them.
    if (n < 1 || n > 8 || flaggedAround(index) != n) return;
    const std::vector<int> targets = chordTargets(index);
    if (targets.empty()) return;
    result.openTap = true;
    openTaps_ += 1;
    // In the fill's order, each as a tap opens it; the first mine ends the game there.
    for (int q : targets) {
        // The targets were listed beforehand, so an earlier one's flood may already have opened q;
        // openFrom then returns without counting it twice.
        openFrom(q, result);
        if (result.mineHit >= 0) return;
    }
}

bool Board::hasUnflaggedMine() const {
    for (int i = 0; i < size(); ++i)
        if (isMine(i) && !isOpened(i) && !isFlagged(i)) return true;
    return false;
}

std::vector<int> Board::unflaggedMines() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (isMine(i) && !isOpened(i) && !isFlagged(i)) out.push_back(i);
    return out;
}

bool Board::flagHint(int index) {
    if (!contains(index) || !isMine(index) || isOpened(index) || isFlagged(index)) return false;
    marks_[static_cast<size_t>(index)] = 1;
    minesLeft_ -= 1;
    return true;
}

}  // namespace board
