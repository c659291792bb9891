/*
 * Loads one mode's achievement names and point values into two parallel lists and keeps the unlock
 * flags in the key-value store, not in the object. The lists are filled once, by the constructor;
 * the flag methods look up the mode's key at each call and do without flags when there is none.
 * The size of the loaded table bounds the ids that can be unlocked and sets the length of a new
 * flag string, while the mode whose flags are touched is passed in separately.
 */
#include "data/Performance.h"

#include "data/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "rules/Modes.h"
#include "platform/LocalizedText.h"

namespace {
Performance::ModeSource g_currentMode = nullptr;
int currentMode() { return g_currentMode ? g_currentMode() : 0; }
}  // namespace

void Performance::setCurrentModeSource(ModeSource source) { g_currentMode = source; }

std::string Performance::getPerformanceData() const { return getPerformanceData(currentMode()); }

int Performance::getPerformanceIdData(int id) const { return getPerformanceIdData(currentMode(), id); }

void Performance::savePerformance(int id) const { savePerformance(currentMode(), id); }

std::string Performance::fileName(int mode, bool japanese) {
    return std::string(modes::achievementBaseOf(mode)) + (japanese ? ".json" : "_en.json");
}

const char* Performance::flagKey(int mode) { return modes::of(mode).achievementKey; }

Performance::Performance(int mode) {
    const bool japanese = isJapaneseText();
    if (japanese) ember::logInfoFormat("mode=%d", mode);
    const std::string file = fileName(mode, japanese);
    auto root = jsonfile::loadObject(file);
    // Both lists stay empty here, so getAllCount gives 0 and savePerformance finds no id in range.
    if (!root) return;
    const picojson::object* table = jsonfile::objectMember(*root, "1");
    const picojson::array* pts = table ? jsonfile::arrayMember(*table, "getpt") : nullptr;
    if (!pts || pts->empty()) {
        ember::logFormat("performance: %s has no table \"1\" with a \"getpt\" list; no achievements",
                         file.c_str());
        return;
    }
    bool allNumbers = true;
    points_.reserve(pts->size());
    for (const auto& v : *pts) {
        auto n = jsonfile::toInt(v);
        allNumbers = allNumbers && n.has_value();
        // A bad value still takes its place, so later entries keep their index: 5, "x", 7 is
        // stored as 5, 0, 7.
        points_.push_back(n.value_or(0));
    }
    if (!allNumbers)
        ember::logFormat("performance: %s has a point value that is not a number; read as 0", file.c_str());
    if (const picojson::array* names = jsonfile::arrayMember(*table, "performancename")) {
        names_.reserve(names->size());
        for (const auto& v : *names) names_.push_back(v.is<std::string>() ? v.get<std::string>() : std::string());
    }
    // Unequal lengths are only logged: each getter checks the range of its own list, and the
    // achievement count follows the points alone.
    if (names_.size() != points_.size())
        ember::logFormat("performance: %s lists %zu names for %zu point values", file.c_str(),
                         names_.size(), points_.size());
}

int Performance::getAllCount() const {
    // Eleven point values give 10 achievements. The test for empty keeps the result from being -1,
    // which saveInitPerformanceData would cast to a huge string length.
    return points_.empty() ? 0 : static_cast<int>(points_.size()) - 1;
}

std::string Performance::getPerformance(int i) const {
    if (i < 0 || i >= static_cast<int>(names_.size())) {
        ember::logFormat("performance: no name for entry %d", i);
        return std::string();
    }
    return names_[static_cast<size_t>(i)];
}

int Performance::getPt(int i) const {
    if (i < 0 || i >= static_cast<int>(points_.size())) {
        ember::logFormat("performance: no points for entry %d", i);
        return 0;
    }
    return points_[static_cast<size_t>(i)];
}

std::string Performance::getPerformanceData(int flagMode) const {
    const char* key = flagKey(flagMode);
    if (!key) return std::string();
    auto& store = ember::KeyValueStore::shared();
    std::string flags = store.getStringForKey(key, "");
    // An absent key and a stored empty string look the same here. With an empty table the string
    // written is empty too, so the next read comes through here again.
    if (flags.empty()) {
        saveInitPerformanceData(flagMode);
        flags = store.getStringForKey(key, "");
    }
    return flags;
}

int Performance::getPerformanceIdData(int flagMode, int id) const {
    const std::string flags = getPerformanceData(flagMode);
    if (id < 0 || id >= static_cast<int>(flags.size())) return 0;  // a missing place is locked
    const char c = flags[static_cast<size_t>(id)];
    // The digit read as a number: any digit but '0' is unlocked, and only a '1' is the flag the game
    // itself writes (the record screen shows only that one in yellow); anything else is locked.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

void Performance::savePerformance(int flagMode, int id) const {
    auto& store = ember::KeyValueStore::shared();
    const char* key = flagKey(flagMode);
    if (!key) {
        // A mode without flags still flushes the store, whereas an id outside the table returns
        // without a flush.
        store.flush();
        return;
    }
    if (id < 0 || id >= getAllCount()) {
        ember::logFormat("performance: achievement id %d is not in the table of %d", id, getAllCount());
        return;
    }
    // Reading through getPerformanceData creates a missing string first, so the unlock is set in a
    // full row of flags.
    std::string flags = getPerformanceData(flagMode);
    // A string written for a shorter table is extended with locked places; a longer one keeps
    // its extra places, so no stored unlock is ever lost.
    if (flags.size() < static_cast<size_t>(getAllCount())) flags.resize(static_cast<size_t>(getAllCount()), '0');
    // The index fits because id is below the count and the string is now at least that long. With
    // a count of 5, a stored "010" and id 4, the string grows to "01000" and becomes "01001".
    flags[static_cast<size_t>(id)] = '1';
    store.setStringForKey(key, flags);
    store.flush();
}

void Performance::saveInitPerformanceData(int flagMode) const {
    auto& store = ember::KeyValueStore::shared();
    // This replaces whatever is stored under the key, unlocks included, so getPerformanceData
    // calls it only after finding no flags.
    if (const char* key = flagKey(flagMode))
        store.setStringForKey(key, std::string(static_cast<size_t>(getAllCount()), '0'));
    store.flush();
}
