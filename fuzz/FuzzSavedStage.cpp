// The saved stage's reader on any text. A text it takes must describe a stage that can be played:
// written again it reads back the same, the board it resumes to holds its numbers, flags and
// mines left as the rules keep them, and every panel can then be tapped without harm.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "rules/MinePlacement.h"
#include "rules/StagePlay.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

uint32_t noRandom() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto saved = board::decodeSavedStage(fuzzsupport::bytesOf(data, size), why);
    if (!saved) {
        require(!why.empty());
        return 0;
    }
    require(board::decodeSavedStage(board::encodeSavedStage(*saved), why) == saved);
    board::StagePlay play;
    play.resume(*saved, noRandom);
    require(play.saved() == *saved || !saved->started);
    const board::Board& b = play.board();
    int flags = 0;
    for (int i = 0; i < b.size(); ++i) {
        flags += b.isFlagged(i);
        if (b.started() && !b.isMine(i)) require(b.number(i) == board::countMinesAround(b.table(), b.grid(), i));
    }
    require(b.minesLeft() == b.mineCount() - flags);
    require(!play.ended());
    for (int i = 0; i < b.size() && !play.ended(); ++i) play.tap(i);
    return 0;
}
