// A stage in play in its saved form: what brings the board back after the process ended, as
// one short line of text under a key of the store.
//
//   1;MODE;STAGE;COLS;ROWS;MINES;STARTED;FLAGMODE;MILLIS;CHAIN;MAXCHAIN;FLAGUSED;OPENTAPS;CELLS
//
// The first field is the form's version. CELLS holds two panels a character (index order, the
// first panel in the low bits), each panel three bits: kCellMine, kCellOpened, kCellFlagged,
// written with the base-64 letters A-Z a-z 0-9 + /. Before the first open tap no panel is a mine
// and none is open (the mines are placed by that tap, so a resumed fresh board is shuffled anew).
//
// The reader trusts nothing: a field out of its range, a board that cannot be (an open mine, a
// flag on an open panel, a count of mines that is not the stage's), a stage already over, a
// truncated or longer text, or another version is refused with a sentence saying why.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Grid.h"

namespace board {

inline constexpr int kSavedStageVersion = 1;
// The largest side of a board the form takes (the largest stage table is far smaller).
inline constexpr int kSavedStageMaxSide = 100;

enum CellBits : uint8_t {
    kCellMine = 1,
    kCellOpened = 2,
    kCellFlagged = 4,
};

struct SavedStage {
    int mode = 1;
    int stage = 1;
    Grid grid;
    int mineCount = 0;
    bool started = false;    // the first open tap placed the mines
    bool flagMode = false;   // the toggle
    int64_t playMillis = 0;  // the play clock in whole milliseconds
    int chain = 0;
    int maxChain = 0;
    bool flagUsed = false;
    int openTaps = 0;
    std::vector<uint8_t> cells;  // CellBits per panel

    bool operator==(const SavedStage&) const = default;
};

std::string encodeSavedStage(const SavedStage& stage);
// The stage, or nothing with `why` saying what was wrong.
std::optional<SavedStage> decodeSavedStage(std::string_view text, std::string& why);

}  // namespace board
