// Board set-up with placement and numbering, and the heaviest single taps: a flood fill that
// opens a whole board, overlay nodes included.
#include <benchmark/benchmark.h>

#include <random>

#include "rules/MinePlacement.h"
#include "rules/Shuffle.h"
#include "tests/play/PlayWorld.h"

namespace {

void BM_BoardSetUp(benchmark::State& state) {
    const board::Grid g{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const int bombs = static_cast<int>(state.range(2));
    std::mt19937 gen(1);
    for (auto _ : state) {
        auto table = board::orderedTable(g);
        board::shuffleSwapAny(table, g, [&] { return static_cast<uint32_t>(gen()); });
        std::vector<int> numbers(table.size(), 0);
        board::placeMines(table, numbers, g, g.cols / 2, g.rows / 2, bombs);
        benchmark::DoNotOptimize(numbers.data());
    }
}
BENCHMARK(BM_BoardSetUp)->Args({9, 9, 10})->Args({30, 16, 99})->Args({100, 100, 2000});

// The whole play screen's board: sprites, layout, shuffle and the first tap's placement.
void BM_ScreenSetUp(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    const int bombs = static_cast<int>(state.range(2));
    PlayWorld world;
    world.writeStageTable(2, cols, rows, bombs);
    GScene::sharedGameManager()->m_mode = 2;
    for (auto _ : state) {
        auto screen = GScene::create();
        const int centre = (rows / 2) * cols + cols / 2;
        board::Board placed = screen->play().board();
        placed.placeMines(centre % cols, centre / cols);
        benchmark::DoNotOptimize(placed.numbers().data());
    }
}
BENCHMARK(BM_ScreenSetUp)->Args({9, 9, 10})->Args({30, 16, 99})->Args({100, 100, 2000})->Unit(benchmark::kMicrosecond);

// Switching an opened 100 x 100 board to the overview and back: every panel's images swap.
void BM_OverviewAndBack(benchmark::State& state) {
    PlayWorld world;
    GScene* screen = world.openScreen(2, 100, 100, 0);
    screen->tapPanel(screen->m_panels[0].get(), 0);
    for (auto _ : state) {
        screen->scKakudai(true);
        screen->scKakudai(false);
    }
}
BENCHMARK(BM_OverviewAndBack)->Unit(benchmark::kMillisecond);

// The play screen with a board of no mines: the first tap opens every panel.
void BM_TapOpensWholeBoard(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    PlayWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        GScene* screen = world.openScreen(1, cols, rows, 0);
        state.ResumeTiming();
        screen->tapPanel(screen->m_panels[0].get(), 0);
        state.PauseTiming();
        if (!screen->play().cleared()) state.SkipWithError("the tap did not open the whole board");
        world.leaveScreen();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapOpensWholeBoard)->Args({30, 16})->Args({100, 100})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
