#include "data/Stage.h"

#include "data/JsonFile.h"
#include "engine/base/Log.h"

namespace {

// The stage object's numeric key, or nullopt with the reason in why.
std::optional<int> numberKey(const picojson::object& stage, const char* key, std::string& why) {
    auto it = stage.find(key);
    if (it == stage.end()) {
        why = std::string("lacks \"") + key + "\"";
        return std::nullopt;
    }
    auto n = jsonfile::toInt(it->second);
    if (!n) why = std::string("\"") + key + "\" is not a number";
    return n;
}

}  // namespace

const char* Stage::fileForMode(int mode) {
    switch (mode) {
        case 1: return "stage_easy.json";
        case 2: return "stage_normal.json";
        case 3: return "stage_hard.json";
        default: return "stage_crazy.json";
    }
}

Stage::Stage(int stageNo, int mode) {
    const char* file = fileForMode(mode);
    const std::string stageKey = std::to_string(stageNo);
    auto root = jsonfile::loadObject(file);
    if (!root) {
        useFallback(std::string(file) + " could not be loaded");
        return;
    }
    const picojson::object* stage = jsonfile::objectMember(*root, stageKey);
    if (!stage) {
        useFallback(std::string(file) + " has no stage \"" + stageKey + "\"");
        return;
    }
    std::string why;
    auto cols = numberKey(*stage, "banmen_x", why);
    auto rows = cols ? numberKey(*stage, "banmen_y", why) : std::nullopt;
    auto bomb = rows ? numberKey(*stage, "bomb", why) : std::nullopt;
    if (!bomb) {
        useFallback(std::string(file) + " stage \"" + stageKey + "\" " + why);
        return;
    }
    // A board the play screen cannot build (no panels, absurd size, more mines than panels)
    // is damage in the table, not a stage.
    if (*cols < 1 || *rows < 1 || *cols > kMaxSide || *rows > kMaxSide || *bomb < 0 ||
        *bomb > *cols * *rows) {
        useFallback(std::string(file) + " stage \"" + stageKey + "\" has an impossible board " +
                    std::to_string(*cols) + "x" + std::to_string(*rows) + " with " +
                    std::to_string(*bomb) + " mines");
        return;
    }
    banmenX_ = *cols;
    banmenY_ = *rows;
    bomb_ = *bomb;
    // name and points are not needed to play: take them when they are well-formed.
    if (auto it = stage->find("name"); it != stage->end() && it->second.is<std::string>())
        name_ = it->second.get<std::string>();
    if (auto it = stage->find("getpoint"); it != stage->end())
        getpoint_ = jsonfile::toInt(it->second).value_or(0);
}

void Stage::useFallback(const std::string& why) {
    ember::logFormat("stage: %s; playing a %dx%d board with %d mines instead", why.c_str(),
                     kFallbackColumns, kFallbackRows, kFallbackBombs);
    name_.clear();
    banmenX_ = kFallbackColumns;
    banmenY_ = kFallbackRows;
    bomb_ = kFallbackBombs;
    getpoint_ = 0;
    fallback_ = true;
}
