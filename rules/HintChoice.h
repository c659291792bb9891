// Which hidden mine the hint flags.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace board {

// A hidden, unflagged mine the hint may flag, in board order, and whether it is on screen.
struct HintCandidate {
    int index;
    bool visible;
};

// Uniform: a candidate drawn as random mod count.
// Visible-first: when k candidates are on screen, draw v = random mod k, pass over the first v
// candidates whatever their visibility and take the first visible one from there on; when none
// is on screen, fall back to the uniform draw. Returns the chosen panel index, or -1 when there
// is no candidate (no random number is drawn then).
int chooseHintPanel(const std::vector<HintCandidate>& candidates, bool visibleFirst,
                    const std::function<uint32_t()>& nextRandom);

}  // namespace board
