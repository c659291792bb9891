// Bitmap fonts in the AngelCode BMFont text format (.fnt): glyph rectangles on page images,
// offsets, advances and kerning pairs. The parser needs nothing but the text, so the asset
// checks read every font with it exactly as the labels will.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace ember {

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // rectangle on the page, pixels, origin top-left
    int xoffset = 0, yoffset = 0;              // from the pen position / line top
    int xadvance = 0;
    int page = 0;
};

struct BitmapFont {
    std::string fileName;    // as asked for
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // resolved relative to the .fnt file
    std::vector<TexturePtr> pages;       // loaded through the texture cache (may hold nullptr)
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    const Glyph* glyph(uint32_t codepoint) const;
    int kerning(uint32_t first, uint32_t second) const;
};
using BitmapFontPtr = std::shared_ptr<const BitmapFont>;

// Parses .fnt text. Unknown keys and lines are skipped; nullptr (with `error` set) when the
// text has no usable common line or no glyphs. Pages are not loaded.
std::shared_ptr<BitmapFont> parseBitmapFont(std::string_view text, std::string* error = nullptr);

}  // namespace ember
