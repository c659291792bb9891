// The text form of an AngelCode bitmap font (.fnt): what the makers write and the checks read.
#pragma once
#include <map>
#include <optional>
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
// Parses the text form; on failure returns nothing and a one-line reason in `error`.
std::optional<BmFont> parseBmFont(const std::string& text, std::string& error);

}  // namespace assets
