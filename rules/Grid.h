// The board's shape and index arithmetic: index = row * cols + col, row 0 at the bottom.
#pragma once

namespace board {

struct Grid {
    int cols = 0;
    int rows = 0;

    constexpr int size() const { return cols * rows; }
    constexpr bool operator==(const Grid&) const = default;
    constexpr bool contains(int col, int row) const {
        return col >= 0 && col < cols && row >= 0 && row < rows;
    }
    constexpr int index(int col, int row) const { return row * cols + col; }
    constexpr int colOf(int index) const { return index % cols; }
    constexpr int rowOf(int index) const { return index / cols; }
};

// A neighbour step in (row, col) order, the way the board rules are written.
struct Step {
    int dRow;
    int dCol;
};

}  // namespace board
