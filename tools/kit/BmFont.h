// The text form of an AngelCode bitmap font (.fnt), as the font maker writes it. The checks read
// fonts back with the labels' own parser (engine/render/BitmapFont.h).
#pragma once
#include <map>
#include <string>
#include <vector>

namespace assets {

struct BmGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct BmFont {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // page id -> file name
    std::map<char32_t, BmGlyph> glyphs;
};

std::string formatBmFont(const BmFont& font);

}  // namespace assets
