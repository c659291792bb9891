// Which texts each bitmap font has to show: the texts the screens write themselves, and those
// they take from the dictionaries and data tables in the asset directory.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace assets {

struct ShownText {
    std::string origin;  // where the text comes from, for messages ("Localized_ja.plist KEYRECORD1")
    std::string text;
};

// Font file name -> every text the game may show with it. Files that are missing or malformed
// contribute nothing here (the data checks report them).
std::map<std::string, std::vector<ShownText>> textsByFont(const std::string& assetDir);

// Fonts that carry Japanese as well as Latin letters.
bool isJapaneseFont(const std::string& fontName);

}  // namespace assets
