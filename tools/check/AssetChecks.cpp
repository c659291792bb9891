/*
 * Runs every area check over one directory in a fixed order, gathering their lines in one list,
 * tables before files.
 */
#include "check/AssetChecks.h"

namespace assets {

Problems checkAssets(const std::string& dir) {
    Problems problems;
    checkStageTables(dir, problems);
    checkTitleTables(dir, problems);
    checkAchievementTables(dir, problems);
    checkEffectTable(dir, problems);
    checkDictionaries(dir, problems);
    checkNamedFiles(dir, problems);
    checkFontCoverage(dir, problems);
    return problems;
}

}  // namespace assets
