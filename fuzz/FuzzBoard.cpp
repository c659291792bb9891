// The board model under random taps. The input picks a board (columns, rows, mines), the
// shuffle's draws and then taps, two bytes each (what kind of tap, which panel). After every
// tap the board must still hold: numbers match the mines, opened panels never close and are
// never mines, flags sit on closed panels only and are counted in the mines left, the first
// open tap's 3 x 3 block holds no mine, a clear leaves no closed safe panel, and what a tap
// says it opened is exactly what it opened.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "rules/Board.h"
#include "rules/MinePlacement.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

void checkBoard(const board::Board& b, const std::vector<uint8_t>& openedBefore, int firstTap) {
    const board::Grid& g = b.grid();
    int flags = 0, mines = 0, closedSafe = 0;
    for (int i = 0; i < b.size(); ++i) {
        const bool mine = b.isMine(i);
        mines += mine;
        flags += b.isFlagged(i);
        if (openedBefore[static_cast<size_t>(i)]) require(b.isOpened(i));
        if (b.isOpened(i)) require(!mine && !b.isFlagged(i));
        if (b.started() && !mine) require(b.number(i) == board::countMinesAround(b.table(), g, i));
        if (!b.started()) require(b.number(i) == 0);
        closedSafe += !mine && !b.isOpened(i);
    }
    require(b.minesLeft() == b.mineCount() - flags);
    require(mines <= b.mineCount());
    require(b.cleared() == (closedSafe == 0));
    if (firstTap >= 0) {
        const int col = g.colOf(firstTap), row = g.rowOf(firstTap);
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if (g.contains(c, r)) require(!b.isMine(g.index(c, r)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const board::Grid g{1 + data[0] % 30, 1 + data[1] % 30};
    const int mineCount = data[2] % (g.size() + 1);
    const size_t draws = data[3] % 8;  // how many input bytes feed the shuffle, repeated
    size_t pos = 4;
    std::vector<uint8_t> seed(data + pos, data + std::min(size, pos + draws));
    pos += seed.size();
    board::Board b;
    b.reset(g, mineCount);
    uint32_t n = 0;
    b.shuffle([&] {
        n = n * 2654435761u + 0x9e3779b9u + (seed.empty() ? 0 : seed[n % seed.size()]);
        return n;
    });
    std::vector<uint8_t> opened(static_cast<size_t>(g.size()), 0);
    int firstTap = -1;
    for (; pos + 1 < size && !b.hitMine() && !(b.started() && b.cleared()); pos += 2) {
        const int index = (data[pos + 1] | (data[pos] & 0xf0) << 4) % g.size();
        board::TapResult r;
        switch (data[pos] & 3) {
            case 0: r = b.tap(index, true, false); break;
            case 1: r = b.tap(index, false, true); break;
            case 2: r = b.altTap(index); break;
            default: {
                const std::vector<int> hidden = b.unflaggedMines();
                require(hidden.empty() == !b.hasUnflaggedMine());
                if (!hidden.empty()) require(b.flagHint(hidden[static_cast<size_t>(index) % hidden.size()]));
                break;
            }
        }
        if (r.minesPlaced) {
            require(firstTap < 0);
            firstTap = index;
        }
        for (int q : r.opened) {
            require(!opened[static_cast<size_t>(q)] && b.isOpened(q));
            opened[static_cast<size_t>(q)] = 1;
        }
        if (r.mineHit >= 0) require(b.isMine(r.mineHit) && !b.isOpened(r.mineHit));
        checkBoard(b, opened, firstTap);
        for (int i = 0; i < b.size(); ++i) require(b.isOpened(i) == (opened[static_cast<size_t>(i)] != 0));
    }
    return 0;
}
