// The achievement table of a mode and the mode's unlock flags.
// Tables: "performance_easy.json", "performance_normal.json", "performance_hard.json" and their
// "_en" versions, member "1" with the arrays "performancename" and "getpt"; entry 0 of both is a
// placeholder, so achievement id k is described by entry k + 1.
// Flags: one string of '0'/'1' per mode under "performance_all_data_<mode>_key", character k for
// achievement id k. Modes other than 1..3 have no flags: reads are empty, writes store nothing.
#pragma once
#include <string>
#include <vector>

class Performance {
public:
    // Loads the table of mode (3 HARD, 2 NORMAL, anything else EASY) in the current language.
    // A missing or damaged file gives an empty table and one log line.
    explicit Performance(int mode);

    static std::string fileName(int mode, bool japanese);
    // The flag key of a mode, or nullptr for a mode without flags.
    static const char* flagKey(int mode);

    int getAllCount() const;                  // number of achievements (entries minus the placeholder)
    std::string getPerformance(int i) const;  // entry i of the names (callers pass id + 1)
    int getPt(int i) const;                   // entry i of the points (callers pass id + 1)

    // The flags of flagMode, first created as all '0' when missing. A stored string shorter than
    // the table is returned as stored; its missing places read as locked.
    std::string getPerformanceData(int flagMode) const;
    // The digit at position id of flagMode's flags as a number (non-zero: unlocked; the game writes
    // only '1'); 0 for any other character and outside the string.
    int getPerformanceIdData(int flagMode, int id) const;
    // Unlocks id: the stored string is extended to the table's length if shorter, every stored
    // flag is kept, position id becomes '1'; then flushed.
    void savePerformance(int flagMode, int id) const;
    // Writes count '0' characters under flagMode's key and flushes.
    void saveInitPerformanceData(int flagMode) const;

    // The same three on the current mode at the time of the call (not the mode the table was
    // loaded for). The current mode is the game manager's, which the screens make known through
    // setCurrentModeSource; the table stays below the screens and builds and tests without them.
    // Without a source the current mode is 0, a mode without flags.
    std::string getPerformanceData() const;
    int getPerformanceIdData(int id) const;
    void savePerformance(int id) const;

    using ModeSource = int (*)();
    static void setCurrentModeSource(ModeSource source);

private:
    std::vector<std::string> names_;
    std::vector<int> points_;
};
