// Where the title menu's mode buttons stand: the open modes two a row in the mode table's order,
// the first of a row left of the centre line and the second right of it, a row of one centred;
// RECORD stands on the row after the last. Offsets are from the screen's centre, design units.
#pragma once
#include <cstddef>

#include "rules/Modes.h"

namespace titlemenu {

inline constexpr float kFirstRowDown = 50;  // the first row's centre below the screen's
inline constexpr float kRowPitch = 140;     // between the centres of two rows
inline constexpr float kPairGap = 40;       // between the two buttons of a row

struct Offset {
    float dx, dy;
};

// Rows that n mode buttons take.
constexpr int rowsFor(size_t n) { return static_cast<int>((n + 1) / 2); }

// The centre of a row (0 the first) below the screen's centre: row `rowsFor(n)` is RECORD's.
constexpr float rowDown(int row) { return kFirstRowDown + kRowPitch * static_cast<float>(row); }

// Between the player's title and the bottom row of buttons there is room for two rows of mode
// buttons and RECORD: a table whose modes take a third row would put RECORD on the bottom buttons,
// so it needs new spacing here first.
inline constexpr int kRowsThatFit = 2;
static_assert(rowsFor(modes::kModes.size()) <= kRowsThatFit,
              "the title menu has no room for another row of mode buttons: space its rows anew");

// The centre of mode button i of n, w wide.
constexpr Offset modeButton(size_t i, size_t n, float w) {
    const float half = w / 2 + kPairGap / 2;
    const bool alone = i % 2 == 0 && i + 1 == n;
    const float dx = alone ? 0 : i % 2 == 0 ? -half : half;
    return {dx, -rowDown(static_cast<int>(i / 2))};
}

}  // namespace titlemenu
