// The game's modes, one row each: everything that differs between them, read by every place that
// would otherwise switch on the mode number (the screens, the tables, the statistics, the
// achievement check and the asset tools). Adding a mode is a row here and its data files.
#pragma once
#include <array>

namespace modes {

// How a mode becomes playable.
enum class Unlock {
    Always,
    Review,  // once a review was written from the prompt that follows the twentieth game over
};

struct Mode {
    int id;                       // the game manager's m_mode, the title menu's order
    const char* name;             // as the heading, the record screen and the popups show it
    const char* keySuffix;        // of its statistics keys ("KEY_PLAY_COUNT_" + suffix)
    const char* stageTable;       // its stage table
    int stages;                   // stages in its table, played in turn
    const char* achievementBase;  // "<base>.json" (Japanese) and "<base>_en.json"; null: none
    const char* achievementKey;   // store key of its achievement flags; null: none
    bool hasAchievements;         // achievements, points and titles at the end of a game
    bool minesFromTable;          // the stage table's mine count; false: half the board
    bool shortBoardsShowWhole;    // 8- and 9-row boards need no overview toggle, and the hint
                                  // does not prefer a mine on screen there
    Unlock unlock;
};

inline constexpr std::array<Mode, 4> kModes = {{
    {1, "EASY", "EASY", "stage_easy.json", 10, "performance_easy", "performance_all_data_easy_key", true, true,
     true, Unlock::Always},
    {2, "NORMAL", "NORMAL", "stage_normal.json", 10, "performance_normal", "performance_all_data_normal_key", true,
     true, false, Unlock::Always},
    {3, "HARD", "HARD", "stage_hard.json", 10, "performance_hard", "performance_all_data_hard_key", true, true,
     false, Unlock::Always},
    {4, "CRAZY", "CRAZY", "stage_crazy.json", 10, nullptr, nullptr, false, false, false, Unlock::Review},
}};

// The row of a mode id; an id of no row reads as the last row, as the game has always read an
// unknown mode number.
constexpr const Mode& of(int id) {
    for (const Mode& m : kModes)
        if (m.id == id) return m;
    return kModes.back();
}

// The table of achievements a mode reads: its own, or for a mode without achievements the
// first mode's (read but never used, so that every play screen has one).
constexpr const char* achievementBaseOf(int id) {
    const char* base = of(id).achievementBase;
    return base ? base : kModes.front().achievementBase;
}

}  // namespace modes
