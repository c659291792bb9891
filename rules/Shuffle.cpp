/*
 * Builds the numbered table of a board and mixes it in place with the caller's random source.
 */
#include "rules/Shuffle.h"

#include <utility>

namespace board {

std::vector<int> orderedTable(const Grid& grid) {
    std::vector<int> table(static_cast<size_t>(grid.size()));
    for (int i = 0; i < grid.size(); ++i) table[static_cast<size_t>(i)] = i + 1;
    return table;
}

void shuffleSwapAny(std::vector<int>& table, const Grid& grid,
                    const std::function<uint32_t()>& nextRandom) {
    const uint32_t cells = static_cast<uint32_t>(grid.size());
    // Prevents a modulo by zero and indexing past a short table, which is left as it was.
    if (cells == 0 || table.size() < cells) return;
    for (uint32_t i = 0; i < cells; ++i) {
        const uint32_t r = nextRandom() % cells;
        std::swap(table[i], table[r]);
    }
}

}  // namespace board
