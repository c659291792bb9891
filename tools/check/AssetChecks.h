// Checks of a built asset directory against what the game relies on. Each check appends one
// readable line per problem; an empty list means the directory is fit to ship.
#pragma once
#include <string>
#include <vector>

namespace assets {

using Problems = std::vector<std::string>;

Problems checkAssets(const std::string& dir);

// The parts, for tests that want one area only.
void checkStageTables(const std::string& dir, Problems& out);
void checkTitleTables(const std::string& dir, Problems& out);
void checkAchievementTables(const std::string& dir, Problems& out);
void checkEffectTable(const std::string& dir, Problems& out);
void checkDictionaries(const std::string& dir, Problems& out);
void checkNamedFiles(const std::string& dir, Problems& out);
void checkFontCoverage(const std::string& dir, Problems& out);

}  // namespace assets
