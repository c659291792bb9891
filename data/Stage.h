// One stage of a mode's stage table: board size, mine count and points value.
// Tables: "stage_easy.json" (mode 1), "stage_normal.json" (2), "stage_hard.json" (3) and
// "stage_crazy.json" (any other mode), each an object keyed by the stage number ("1".."10").
// A table that is missing or damaged, or lacks the stage, gives a playable 9 x 9 stage with
// 10 mines and one log line, so the play screen always has a board.
#pragma once
#include <optional>
#include <string>

#include <picojson.h>

class Stage {
public:
    static constexpr int kFallbackColumns = 9;
    static constexpr int kFallbackRows = 9;
    static constexpr int kFallbackBombs = 10;
    // Largest board side a table may ask for; bigger values are treated as damage. A 100 x 100
    // board still sets up in a few milliseconds and opens whole in about ten; a 500 x 500 one
    // takes the game minutes and a gigabyte, which no player could tell from a hang.
    static constexpr int kMaxSide = 100;

    // What a stage entry asks the play screen to build.
    struct Board {
        int columns = 0;
        int rows = 0;
        int bombs = 0;  // the mines placed: the table's count, or half the board on CRAZY
    };

    // Loads stage stageNo from the table of the given mode.
    Stage(int stageNo, int mode);

    // The board one entry of the mode's table describes, or nullopt with the reason in `why` (the
    // play screen then plays the fallback board). The one rule a table is held to: the game reads
    // it here, and the asset checks ask it of every shipped entry.
    static std::optional<Board> readBoard(const picojson::object& stage, int mode, std::string& why);
    // The mines a board of the mode gets: CRAZY boards are half mines whatever the table says.
    static int minesFor(int mode, int columns, int rows, int tableBombs);

    static const char* fileForMode(int mode);

    const std::string& getName() const { return name_; }
    int getBanmenX() const { return banmenX_; }   // columns
    int getBanmenY() const { return banmenY_; }   // rows
    int getBomb() const { return bomb_; }         // mines placed (half the board on CRAZY)
    int getPoint() const { return getpoint_; }    // points value (not used by the play screen)
    // True when the table could not give this stage and the fallback stage stands in.
    bool isFallback() const { return fallback_; }

private:
    void useFallback(int mode, const std::string& why);

    std::string name_;
    int banmenX_ = kFallbackColumns;
    int banmenY_ = kFallbackRows;
    int bomb_ = kFallbackBombs;
    int getpoint_ = 0;
    bool fallback_ = false;
};
