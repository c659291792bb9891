// Mine placement at the first open tap: the tapped panel and its eight neighbours never hold
// a mine, and the board still gets its full count of mines when there is room for them.
//
// The shuffled table holds 1..cells; the cells whose value is at most the threshold (bombLine)
// become mines. Moving a would-be mine out of the safe 3 x 3 block raises the threshold by one,
// so the next shuffle number becomes a mine in its place.
#pragma once
#include <array>
#include <vector>

#include "rules/Grid.h"

namespace board {

inline constexpr int kMineCell = 999;   // table value of a mine after placement
inline constexpr int kMineNumber = 99;  // panel number of a mine

// The safe block around (row, col), in the order the placement visits it.
inline constexpr std::array<Step, 9> kSafeBlockOrder = {{
    {0, 0}, {+1, 0}, {-1, 0}, {0, -1}, {0, +1}, {-1, -1}, {-1, +1}, {+1, -1}, {+1, +1},
}};

// Passes over the safe block until a pass changes nothing; every cell at or below the
// threshold is lifted above it and the threshold grows by one. Returns the new threshold.
int bumpSafeBlock(std::vector<int>& table, const Grid& grid, int col, int row, int bombLine);

// Sets the cells of the safe block to 0.
void clearSafeBlock(std::vector<int>& table, const Grid& grid, int col, int row);

// Turns the table into mines (999) and safe cells (0); mine panels get number 99.
void settleMines(std::vector<int>& table, std::vector<int>& numbers, int bombLine);

// Mines in the 3 x 3 block centred on the cell, clipped at the edges; a mine counts itself.
int countMinesAround(const std::vector<int>& table, const Grid& grid, int index);

// Numbers 1..8 for every panel whose number is still 0.
void numberPanels(const std::vector<int>& table, const Grid& grid, std::vector<int>& numbers);

// The order of the whole placement at a first open tap at (col, row), written once for every
// board it runs on: the bare table below (placeMines) and the play screen, whose step methods
// have these names. The board's threshold must already hold the mine count.
template <class Board>
void composePlacement(Board& board, int col, int row) {
    board.chk9Panels(col, row);      // would-be mines leave the safe block, the threshold grows
    board.setZero9Panels(col, row);  // the safe block holds no mine
    board.settleMines();             // table values become mines (999) or safe cells (0)
    board.setNumber();               // 1..8 on the panels next to mines
}

// A bare table being placed on, with no screen around it.
struct TableBoard {
    std::vector<int>& table;
    std::vector<int>& numbers;
    const Grid& grid;
    int bombLine;

    void chk9Panels(int col, int row) { bombLine = bumpSafeBlock(table, grid, col, row, bombLine); }
    void setZero9Panels(int col, int row) { clearSafeBlock(table, grid, col, row); }
    void settleMines() { board::settleMines(table, numbers, bombLine); }
    void setNumber() { numberPanels(table, grid, numbers); }
};

// The whole placement for a first open tap at (col, row) with bombCount mines.
// Returns the final threshold.
inline int placeMines(std::vector<int>& table, std::vector<int>& numbers, const Grid& grid, int col,
                      int row, int bombCount) {
    TableBoard board{table, numbers, grid, bombCount};
    composePlacement(board, col, row);
    return board.bombLine;
}

}  // namespace board
