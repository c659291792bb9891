// The flood fill that opens the area around a panel with no neighbouring mine.
//
// It is a depth-first fill: from a panel it tries the neighbours in a fixed order and, when a
// newly opened neighbour has no mine around it either, continues from that neighbour before
// trying the next one. The fill keeps that exact visiting order but holds its path in an
// explicit stack, so a board of any size opens without deep native recursion.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rules/Grid.h"

namespace board {

// Above, above-right, above-left, left, right, below, below-right, below-left.
inline constexpr std::array<Step, 8> kFillOrder = {{
    {+1, 0}, {+1, +1}, {+1, -1}, {0, -1}, {0, +1}, {-1, 0}, {-1, +1}, {-1, -1},
}};

// One panel on the fill's path and the next neighbour to try from it.
struct FillFrame {
    int index;
    uint8_t next;
};

// Fills from `start`. For each neighbour on the board, in fill order, calls tryOpen(index):
// it opens the panel if it may be opened and returns true when the fill goes on from there.
// `stack` is scratch space; pass one in to keep its memory between taps.
template <class TryOpen>
void floodFill(const Grid& grid, int start, TryOpen&& tryOpen, std::vector<FillFrame>& stack) {
    stack.clear();
    if (start < 0 || start >= grid.size()) return;
    stack.push_back({start, 0});
    while (!stack.empty()) {
        FillFrame& top = stack.back();
        if (top.next == kFillOrder.size()) {
            stack.pop_back();
            continue;
        }
        const Step s = kFillOrder[top.next++];
        const int col = grid.colOf(top.index) + s.dCol;
        const int row = grid.rowOf(top.index) + s.dRow;
        if (!grid.contains(col, row)) continue;
        const int q = grid.index(col, row);
        // `top` may dangle once the stack grows: nothing below uses it.
        if (tryOpen(q)) stack.push_back({q, 0});
    }
}

template <class TryOpen>
void floodFill(const Grid& grid, int start, TryOpen&& tryOpen) {
    std::vector<FillFrame> stack;
    floodFill(grid, start, static_cast<TryOpen&&>(tryOpen), stack);
}

}  // namespace board
