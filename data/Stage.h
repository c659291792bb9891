// One stage of a mode's stage table: board size, mine count and points value.
// Tables: "stage_easy.json" (mode 1), "stage_normal.json" (2), "stage_hard.json" (3) and
// "stage_crazy.json" (any other mode), each an object keyed by the stage number ("1".."10").
// A table that is missing or damaged, or lacks the stage, gives a playable 9 x 9 stage with
// 10 mines and one log line, so the play screen always has a board.
#pragma once
#include <string>

class Stage {
public:
    static constexpr int kFallbackColumns = 9;
    static constexpr int kFallbackRows = 9;
    static constexpr int kFallbackBombs = 10;
    // Largest board side a table may ask for; bigger values are treated as damage. A 100 x 100
    // board still sets up in a few milliseconds and opens whole in about ten; a 500 x 500 one
    // takes the game minutes and a gigabyte, which no player could tell from a hang.
    static constexpr int kMaxSide = 100;

    // Loads stage stageNo from the table of the given mode.
    Stage(int stageNo, int mode);

    static const char* fileForMode(int mode);

    const std::string& getName() const { return name_; }
    int getBanmenX() const { return banmenX_; }   // columns
    int getBanmenY() const { return banmenY_; }   // rows
    int getBomb() const { return bomb_; }         // mines
    int getPoint() const { return getpoint_; }    // points value (not used by the play screen)
    // True when the table could not give this stage and the fallback stage stands in.
    bool isFallback() const { return fallback_; }

private:
    void useFallback(const std::string& why);

    std::string name_;
    int banmenX_ = kFallbackColumns;
    int banmenY_ = kFallbackRows;
    int bomb_ = kFallbackBombs;
    int getpoint_ = 0;
    bool fallback_ = false;
};
