// The explicit-stack fill against the recursive depth-first fill it replaces.
#include <gtest/gtest.h>
#include <pthread.h>

#include <random>

#include "rules/FloodFill.h"
#include "rules/MinePlacement.h"
#include "rules/Shuffle.h"

using namespace board;

namespace {

// A board with tags and marks, like the play screen holds them.
struct Board {
    Grid grid;
    // One entry per panel, by grid index. Tags are 1 for closed, 2 for opened and 3 for a mine; a
    // nonzero mark is a flag.
    std::vector<int> table, numbers, tags, marks;

    Board(int cols, int rows, int bombs, uint32_t seed, int col, int row) : grid{cols, rows} {
        std::mt19937 gen(seed);
        table = orderedTable(grid);
        shuffleSwapAny(table, grid, [&] { return static_cast<uint32_t>(gen()); });
        numbers.assign(static_cast<size_t>(grid.size()), 0);
        // Turns the shuffled table into mine cells and zeros and keeps the block around (col, row)
        // free of mines, so a fill from there starts on a 0.
        placeMines(table, numbers, grid, col, row, bombs);
        tags.assign(numbers.size(), 1);
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] == kMineNumber) tags[i] = 3;
        marks.assign(numbers.size(), 0);
    }

    // True tells the fill to go on from q. A numbered panel opens but returns false, which makes
    // it the fill's edge. The tag changes before the return, so no panel opens twice and the
    // recursion ends.
    bool tryOpen(int q, std::vector<int>& opened) {
        auto i = static_cast<size_t>(q);
        if (tags[i] != 1 || marks[i] != 0) return false;
        tags[i] = 2;
        opened.push_back(q);
        return countMinesAround(table, grid, q) == 0;
    }
};

// The fill written as plain recursion, neighbour order spelled out independently.
void recursiveFill(Board& b, int p, std::vector<int>& opened) {
    const int row = b.grid.rowOf(p), col = b.grid.colOf(p);
    const int around[8][2] = {{row + 1, col}, {row + 1, col + 1}, {row + 1, col - 1}, {row, col - 1},
                              {row, col + 1}, {row - 1, col},     {row - 1, col + 1}, {row - 1, col - 1}};
    for (const auto& rc : around) {
        // Must come before index(): on a board 9 wide, column -1 of row 1 would read as panel 8,
        // the far end of row 0.
        if (!b.grid.contains(rc[1], rc[0])) continue;
        const int q = b.grid.index(rc[1], rc[0]);
        if (b.tryOpen(q, opened)) recursiveFill(b, q, opened);
    }
}

// The board is taken by value because tryOpen changes its tags: the caller's board stays unfilled
// for the other fill.
std::vector<int> stackFill(Board b, int start) {
    std::vector<int> opened;
    floodFill(b.grid, start, [&](int q) { return b.tryOpen(q, opened); });
    return opened;
}

// Runs the recursive reference on a thread with a stack large enough for any board here.
std::vector<int> referenceFill(Board b, int start) {
    struct Job {
        Board* b;
        int start;
        std::vector<int> opened;
    } job{&b, start, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1 GiB: on an empty 200 x 200 board the recursion can nest thousands of calls deep.
    pthread_attr_setstacksize(&attr, size_t{1} << 30);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        recursiveFill(*j->b, j->start, j->opened);
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    // The job lives on this function's stack, so the thread must have ended before opened is read
    // or the function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return job.opened;
}

}  // namespace

TEST(FloodFill, VisitsInTheSameOrderAsTheRecursiveFill) {
    struct Case {
        int cols, rows, bombs;
    };
    for (const Case c : {Case{9, 9, 10}, Case{16, 16, 40}, Case{30, 16, 99}, Case{12, 7, 5}}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            const int col = static_cast<int>(seed % static_cast<uint32_t>(c.cols));
            const int row = static_cast<int>((seed * 7) % static_cast<uint32_t>(c.rows));
            Board b(c.cols, c.rows, c.bombs, seed, col, row);
            // Some flags inside the board stop the fill where they stand.
            for (int i = 0; i < b.grid.size(); i += 13) b.marks[static_cast<size_t>(i)] = 1;
            const int start = b.grid.index(col, row);
            // The start may be one of the flagged multiples of 13.
            b.marks[static_cast<size_t>(start)] = 0;
            // The fill tries neighbours only, so the start is opened by hand; left closed, a
            // neighbour would open it and add it to the list.
            b.tags[static_cast<size_t>(start)] = 2;
            ASSERT_EQ(stackFill(b, start), referenceFill(b, start))
                << c.cols << "x" << c.rows << " seed " << seed;
        }
    }
}

TEST(FloodFill, OpensAWholeEmptyBoardOfTwoHundredSquare) {
    Board b(200, 200, 0, 1, 100, 100);
    const int start = b.grid.index(0, 0);
    b.tags[0] = 2;
    const auto opened = stackFill(b, start);
    // With no mines every panel is a 0, so all open but the start: 40000 - 1 = 39999.
    EXPECT_EQ(opened.size(), static_cast<size_t>(b.grid.size() - 1));
    EXPECT_EQ(opened, referenceFill(b, start));
}
