#include "rules/MinePlacement.h"

#include <algorithm>

namespace board {

namespace {

// How far a bumped cell is lifted. 1000 is enough on every board of fewer than about a
// thousand cells; on larger boards a lifted value could still be at or below the threshold,
// be bumped a second time and so put one mine too many on the board. Lifting past the highest
// threshold the placement can reach keeps the mine count exact there too.
int bumpOffset(const Grid& grid, int bombLine) {
    const long long needed = static_cast<long long>(std::max(bombLine, grid.size())) + 10;
    return static_cast<int>(std::max<long long>(1000, needed));
}

}  // namespace

int bumpSafeBlock(std::vector<int>& table, const Grid& grid, int col, int row, int bombLine) {
    const int offset = bumpOffset(grid, bombLine);
    bool changed = true;
    while (changed) {
        changed = false;
        for (const Step& s : kSafeBlockOrder) {
            const int c = col + s.dCol, r = row + s.dRow;
            if (!grid.contains(c, r)) continue;
            int& cell = table[static_cast<size_t>(grid.index(c, r))];
            if (cell <= bombLine) {
                bombLine += 1;
                cell += offset;
                changed = true;
            }
        }
    }
    return bombLine;
}

void clearSafeBlock(std::vector<int>& table, const Grid& grid, int col, int row) {
    for (const Step& s : kSafeBlockOrder) {
        const int c = col + s.dCol, r = row + s.dRow;
        if (grid.contains(c, r)) table[static_cast<size_t>(grid.index(c, r))] = 0;
    }
}

void settleMines(std::vector<int>& table, std::vector<int>& numbers, int bombLine) {
    for (size_t i = 0; i < table.size(); ++i) {
        int& v = table[i];
        if (v > bombLine) {
            v = 0;
        } else if (v != 0) {
            v = kMineCell;
            numbers[i] = kMineNumber;
        }
    }
}

int countMinesAround(const std::vector<int>& table, const Grid& grid, int index) {
    const int col = grid.colOf(index), row = grid.rowOf(index);
    int n = 0;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (grid.contains(c, r) && table[static_cast<size_t>(grid.index(c, r))] == kMineCell)
                ++n;
    return n;
}

void numberPanels(const std::vector<int>& table, const Grid& grid, std::vector<int>& numbers) {
    for (int i = 0; i < grid.size(); ++i) {
        if (numbers[static_cast<size_t>(i)] != 0) continue;
        const int n = countMinesAround(table, grid, i);
        if (n >= 1 && n <= 8) numbers[static_cast<size_t>(i)] = n;
    }
}

}  // namespace board
