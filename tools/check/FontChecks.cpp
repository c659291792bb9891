// No text the game shows may meet a missing glyph: every character of every text is looked up in
// the font the screens show it with.
#include <cstdio>
#include <set>

#include "check/AssetChecks.h"
#include "engine/base/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "kit/JsonFile.h"
#include "kit/TextSources.h"
#include "kit/Utf8.h"

namespace assets {

namespace {

bool isBlank(char32_t c) { return c == ' ' || c == 0x3000; }

std::string describe(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return std::string(code) + " '" + encodeUtf8(c) + "'";
}

}  // namespace

void checkFontCoverage(const std::string& dir, Problems& out) {
    for (const auto& [fontName, texts] : textsByFont(dir)) {
        auto text = readWholeFile(dir + "/" + fontName);
        if (!text) continue;  // reported by the file checks
        auto font = ember::parseBitmapFont(*text);
        if (!font) continue;  // reported by the file checks
        if (font->lineHeight <= 0 || font->base <= 0 || font->base > font->lineHeight)
            out.push_back("font " + fontName + ": line height and base are inconsistent");
        for (const auto& [id, g] : font->glyphs)
            if (g.page < 0 || g.page >= static_cast<int>(font->pageFiles.size()) || g.x < 0 || g.y < 0 ||
                g.x + g.width > font->scaleW || g.y + g.height > font->scaleH)
                out.push_back("font " + fontName + ": glyph " + describe(id) + " lies outside its page");
        std::set<char32_t> reported;
        for (const auto& shown : texts)
            for (char32_t c : ember::decodeUtf8(shown.text)) {
                if (c == '\n' || reported.count(c)) continue;
                auto it = font->glyphs.find(c);
                bool missing = it == font->glyphs.end() || (!isBlank(c) && it->second.width == 0);
                if (!missing && it->second.xadvance > 0) continue;
                reported.insert(c);
                out.push_back("font " + fontName + ": missing glyph " + describe(c) + " needed by " + shown.origin);
            }
    }
}

}  // namespace assets
