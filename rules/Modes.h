// The game's modes, one row each: everything that differs between them, read by every place that
// would otherwise switch on the mode number (the title menu, the screens, the tables, the
// statistics, the achievement check and the asset tools). Adding a mode is a row here, its data
// files and its title button's art.
#pragma once
#include <array>
#include <vector>

namespace modes {

// How a mode becomes playable.
enum class Unlock {
    Always,
    Review,  // once a review was written from the prompt that follows the twentieth game over
};

// Achievement ids 1..kClearTimeAchievements are met by a clear within their time; a mode's row
// holds their limits in seconds (fastest last). A mode without achievements has none.
inline constexpr int kClearTimeAchievements = 8;
using ClearTimes = std::array<int, kClearTimeAchievements>;

struct Mode {
    int id;                       // the game manager's m_mode, the title menu's order
    const char* name;             // as the heading, the record screen and the popups show it
    const char* keySuffix;        // of its statistics keys ("KEY_PLAY_COUNT_" + suffix)
    const char* stageTable;       // its stage table
    int stages;                   // stages in its table, played in turn; a clear of the last
                                  // starts the mode again from stage 1
    const char* achievementBase;  // "<base>.json" (Japanese) and "<base>_en.json"; null: none
    const char* achievementKey;   // store key of its achievement flags; null: none
    bool hasAchievements;         // achievements, points and titles at the end of a game
    ClearTimes clearTimes;        // the clear-time achievements' limits (with achievements)
    bool minesFromTable;          // the stage table's mine count; false: half the board
    bool shortBoardsShowWhole;    // 8- and 9-row boards need no overview toggle, and the hint
                                  // does not prefer a mine on screen there
    Unlock unlock;
    const char* titleButton;      // its button on the title menu
};

inline constexpr std::array<Mode, 4> kModes = {{
    {.id = 1, .name = "EASY", .keySuffix = "EASY", .stageTable = "stage_easy.json", .stages = 10,
     .achievementBase = "performance_easy", .achievementKey = "performance_all_data_easy_key",
     .hasAchievements = true, .clearTimes = {90, 60, 45, 30, 15, 10, 5, 3}, .minesFromTable = true,
     .shortBoardsShowWhole = true, .unlock = Unlock::Always, .titleButton = "mine_button_easy.png"},
    {.id = 2, .name = "NORMAL", .keySuffix = "NORMAL", .stageTable = "stage_normal.json", .stages = 10,
     .achievementBase = "performance_normal", .achievementKey = "performance_all_data_normal_key",
     .hasAchievements = true, .clearTimes = {300, 240, 180, 150, 120, 110, 100, 90}, .minesFromTable = true,
     .shortBoardsShowWhole = false, .unlock = Unlock::Always, .titleButton = "mine_button_normal.png"},
    {.id = 3, .name = "HARD", .keySuffix = "HARD", .stageTable = "stage_hard.json", .stages = 10,
     .achievementBase = "performance_hard", .achievementKey = "performance_all_data_hard_key",
     .hasAchievements = true, .clearTimes = {720, 660, 600, 540, 480, 450, 420, 390}, .minesFromTable = true,
     .shortBoardsShowWhole = false, .unlock = Unlock::Always, .titleButton = "mine_button_hard.png"},
    {.id = 4, .name = "CRAZY", .keySuffix = "CRAZY", .stageTable = "stage_crazy.json", .stages = 10,
     .achievementBase = nullptr, .achievementKey = nullptr, .hasAchievements = false, .clearTimes = {},
     .minesFromTable = false, .shortBoardsShowWhole = false, .unlock = Unlock::Review,
     .titleButton = "mine_button_crazy.png"},
}};

// The row an id of no row reads as (a damaged stored number, a mode the game manager was never
// given): CRAZY's keys and tables, as the game has always read such a number. Named rather than
// taken as "the last row", so a row added after CRAZY never changes what such an id reads.
inline constexpr int kFallbackId = 4;

// Whether a row has the id.
constexpr bool has(int id) {
    for (const Mode& m : kModes)
        if (m.id == id) return true;
    return false;
}

static_assert(has(kFallbackId), "the fallback id names a row");

// The row of a mode id; an id of no row reads as the fallback row.
constexpr const Mode& of(int id) {
    const int wanted = has(id) ? id : kFallbackId;
    for (const Mode& m : kModes)
        if (m.id == wanted) return m;
    return kModes.back();  // not reached: the fallback id names a row
}

// The table of achievements a mode reads: its own, or for a mode without achievements the
// first mode's (read but never used, so that every play screen has one).
constexpr const char* achievementBaseOf(int id) {
    const char* base = of(id).achievementBase;
    return base ? base : kModes.front().achievementBase;
}

// Whether the title menu offers the mode and the record screen shows its pages, given whether
// a review has been written.
constexpr bool isOpen(const Mode& m, bool reviewWritten) {
    return m.unlock == Unlock::Always || (m.unlock == Unlock::Review && reviewWritten);
}

// The open rows in the table's order: the title menu's mode buttons.
inline std::vector<const Mode*> openRows(bool reviewWritten) {
    std::vector<const Mode*> open;
    for (const Mode& m : kModes)
        if (isOpen(m, reviewWritten)) open.push_back(&m);
    return open;
}

// A board of the mode shown whole at all times: no overview toggle, and the hint does not prefer
// a mine on screen. EASY's short boards (8 or 9 rows) are such boards.
constexpr bool showsWholeBoard(int id, int rows) {
    return of(id).shortBoardsShowWhole && (rows == 8 || rows == 9);
}

// The stage to play, 1..stages: a number outside that starts the mode from stage 1.
constexpr int stageOrFirst(int id, int stage) { return stage >= 1 && stage <= of(id).stages ? stage : 1; }

// The stage after a clear of `cleared`: the next one, or stage 1 again after the last (or after a
// number outside the table).
constexpr int stageAfterClear(int id, int cleared) {
    return cleared >= 1 && cleared < of(id).stages ? cleared + 1 : 1;
}

// Whole seconds (inclusive) a clear may take for clear-time achievement `achievement`; -1 for a
// mode without achievements or an id that is no clear-time achievement.
constexpr int clearTimeLimit(int id, int achievement) {
    const Mode& m = of(id);
    if (!m.hasAchievements || achievement < 1 || achievement > kClearTimeAchievements) return -1;
    return m.clearTimes[static_cast<size_t>(achievement - 1)];
}

}  // namespace modes
