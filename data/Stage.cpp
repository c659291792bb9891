/*
 * Turns one entry of a mode's stage table into a board to play, or puts the fixed fallback board
 * in its place. The constructor loads the file, finds the stage by its number and passes it to
 * readBoard, which checks the sizes and gets the mine count from minesFor. Whichever step fails
 * supplies the reason that useFallback logs. Fields are taken from the table only after the whole
 * board has passed.
 */
#include "data/Stage.h"

#include <algorithm>

#include "data/JsonFile.h"
#include "engine/base/Log.h"
#include "rules/Modes.h"

namespace {

// The stage object's numeric key, or nullopt with the reason in why.
std::optional<int> numberKey(const picojson::object& stage, const char* key, std::string& why) {
    auto it = stage.find(key);
    if (it == stage.end()) {
        why = std::string("lacks \"") + key + "\"";
        return std::nullopt;
    }
    auto n = jsonfile::toInt(it->second);
    if (!n) why = std::string("\"") + key + "\" is not a number";
    return n;
}

}  // namespace

const char* Stage::fileForMode(int mode) { return modes::of(mode).stageTable; }

int Stage::minesFor(int mode, int columns, int rows, int tableBombs) {
    // Integer division rounds an odd board down: 9 x 9 without a table count gets 81 / 2 = 40
    // mines.
    return modes::of(mode).minesFromTable ? tableBombs : columns * rows / 2;
}

std::optional<Stage::Board> Stage::readBoard(const picojson::object& stage, int mode, std::string& why) {
    auto cols = numberKey(stage, "banmen_x", why);
    // Each key is read only if the one before it was good, so why names the first fault and a
    // single test of bomb covers all three. The bomb key is required even where the mode ignores
    // its value.
    auto rows = cols ? numberKey(stage, "banmen_y", why) : std::nullopt;
    auto bomb = rows ? numberKey(stage, "bomb", why) : std::nullopt;
    if (!bomb) return std::nullopt;
    // A board the play screen cannot build (no panels, absurd size, more mines than there is room
    // for beside the first tap's safe 3 x 3 block) is damage in the table, not a stage.
    const bool sized = *cols >= 1 && *rows >= 1 && *cols <= kMaxSide && *rows <= kMaxSide;
    // The sides are multiplied only once both are known to be within 1..kMaxSide, so the product
    // stays at or below 10000 and cannot overflow.
    const int panels = sized ? *cols * *rows : 0;
    const int mines = sized ? minesFor(mode, *cols, *rows, *bomb) : *bomb;
    // A 9 x 9 board may hold up to 81 - 9 = 72 mines. A 2 x 3 board has only 6 panels, all of them
    // kept free, so it passes only with 0 mines.
    const int safeBlock = std::min(9, panels);
    if (sized && mines > panels - safeBlock) {
        why = "bomb " + std::to_string(mines) + " + 9 exceeds its " + std::to_string(panels) +
              " panels, an impossible board (the first tap could not be kept safe)";
        return std::nullopt;
    }
    // A negative count passes the room check above and is caught here, together with the sizes
    // that skipped that check.
    if (!sized || mines < 0) {
        why = "has an impossible board " + std::to_string(*cols) + "x" + std::to_string(*rows) + " with " +
              std::to_string(mines) + " mines";
        return std::nullopt;
    }
    return Board{*cols, *rows, mines};
}

Stage::Stage(int stageNo, int mode) {
    const char* file = fileForMode(mode);
    const std::string stageKey = std::to_string(stageNo);
    auto root = jsonfile::loadObject(file);
    if (!root) {
        useFallback(mode, std::string(file) + " could not be loaded");
        return;
    }
    const picojson::object* stage = jsonfile::objectMember(*root, stageKey);
    if (!stage) {
        useFallback(mode, std::string(file) + " has no stage \"" + stageKey + "\"");
        return;
    }
    std::string why;
    auto board = readBoard(*stage, mode, why);
    if (!board) {
        useFallback(mode, std::string(file) + " stage \"" + stageKey + "\" " + why);
        return;
    }
    banmenX_ = board->columns;
    banmenY_ = board->rows;
    bomb_ = board->bombs;
    // name and points are not needed to play: take them when they are well-formed.
    if (auto it = stage->find("name"); it != stage->end() && it->second.is<std::string>())
        name_ = it->second.get<std::string>();
    if (auto it = stage->find("getpoint"); it != stage->end())
        getpoint_ = jsonfile::toInt(it->second).value_or(0);
}

void Stage::useFallback(int mode, const std::string& why) {
    name_.clear();
    banmenX_ = kFallbackColumns;
    banmenY_ = kFallbackRows;
    // The mode's mine rule applies to the fallback as well: 10 mines where the count comes from
    // the table, 40 where it is half the board.
    bomb_ = minesFor(mode, kFallbackColumns, kFallbackRows, kFallbackBombs);
    ember::logFormat("stage: %s; playing a %dx%d board with %d mines instead", why.c_str(), banmenX_, banmenY_, bomb_);
    getpoint_ = 0;
    fallback_ = true;
}
