// Where the `mine` host sends the platform log: warnings to the terminal (standard error), and
// every line, information included, to "mine.log" in the game's data folder (kept under a size
// bound: a full file becomes "mine.log.1" and a new one starts). With --verbose every line goes to
// the terminal as well.
#pragma once
#include <string>

namespace minehost {

inline constexpr const char* kLogFileName = "mine.log";

// folder: the data folder (the store's); empty: no log file (information lines are dropped
// unless verbose).
void installHostLog(const std::string& folder, bool verbose);

}  // namespace minehost
