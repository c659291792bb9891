// The shuffle that decides which panels may become mines.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/Grid.h"

namespace board {

// Cell i holds i + 1: the table before it is shuffled.
std::vector<int> orderedTable(const Grid& grid);

// For every cell in index order, swap it with a cell drawn from the whole board as
// nextRandom() mod (cols * rows), computed unsigned. (Swap-with-any-cell, not Fisher-Yates:
// the board's mine pattern has always been drawn this way.)
void shuffleSwapAny(std::vector<int>& table, const Grid& grid,
                    const std::function<uint32_t()>& nextRandom);

}  // namespace board
