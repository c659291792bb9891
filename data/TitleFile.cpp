// The title table of the player's language, loaded from its file (kept apart from the table's
// reading in Title.cpp, which the asset checks link without the game's texts).
#include "data/JsonFile.h"
#include "data/Title.h"
#include "engine/base/Log.h"
#include "platform/LocalizedText.h"

const char* Title::fileName() { return isJapaneseText() ? "title.json" : "title_en.json"; }

Title::Title(int tableNo) {
    const char* file = fileName();
    auto root = jsonfile::loadObject(file);
    if (!root) return;
    std::vector<std::string> faults;
    *this = fromRoot(*root, tableNo, faults);
    for (const auto& fault : faults) ember::logFormat("title: %s %s", file, fault.c_str());
}
