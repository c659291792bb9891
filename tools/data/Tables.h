// The JSON tables: stage and effect tables (checked copies of the sources), title tables and
// achievement tables (made from one source per table so the two languages always agree).
#pragma once
#include <string>

namespace data {

// Each returns false after printing a message naming the source at fault.
bool copyJsonTables(const std::string& srcDir, const std::string& outDir);
bool makeTitleTables(const std::string& srcDir, const std::string& outDir);
bool makeAchievementTables(const std::string& srcDir, const std::string& outDir);
bool makeDictionaries(const std::string& srcDir, const std::string& outDir);
bool makeParticleFiles(const std::string& srcDir, const std::string& outDir);

}  // namespace data
