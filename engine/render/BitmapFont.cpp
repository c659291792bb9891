/*
 * Turns .fnt text into a BitmapFont and answers glyph and kerning lookups on it. The parser cuts
 * the text at newlines, has splitLine break each line into a tag and key=value views, copies the
 * numbers it knows into the font, and decides only at the end whether the result is usable. The
 * views point into the caller's text, which must stay alive during the parse; the finished font
 * owns copies of what it keeps.
 */
#include "engine/render/BitmapFont.h"

#include <charconv>

namespace ember {

// The pointer leads into the map, so it is good only as long as that entry exists.
const Glyph* BitmapFont::glyph(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings.empty()) return 0;
    // Both codepoints share one 64-bit key, the first in the high half, so 65 then 86 and 86 then
    // 65 are separate entries. The cast must come before the shift, since a 32-bit value cannot be
    // shifted by 32.
    auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

namespace {

// One line of a .fnt file: a tag followed by key=value pairs; values may be quoted.
struct FntLine {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // The first pair with the key decides. When it is absent or no number, out keeps what it held,
    // so callers preset their default. Trailing characters are ignored: 12px reads as 12.
    bool intValue(std::string_view key, int& out) const {
        for (auto& [k, v] : pairs)
            if (k == key) {
                auto r = std::from_chars(v.data(), v.data() + v.size(), out);
                return r.ec == std::errc();
            }
        return false;
    }
    std::string_view text(std::string_view key) const {
        for (auto& [k, v] : pairs)
            if (k == key) return v;
        return {};
    }
};

FntLine splitLine(std::string_view line) {
    FntLine out;
    size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    out.tag = line.substr(start, i - start);
    while (i < n) {
        skipSpace();
        if (i >= n) break;
        size_t ks = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(ks, i - ks);
        std::string_view value;
        if (i < n && line[i] == '=') {
            ++i;
            // Quotes let a value hold spaces and are not part of it: file="my font.png" yields my
            // font.png. Without a closing quote the value runs to the end of the line.
            if (i < n && line[i] == '"') {
                size_t vs = ++i;
                while (i < n && line[i] != '"') ++i;
                value = line.substr(vs, i - vs);
                if (i < n) ++i;
            } else {
                size_t vs = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(vs, i - vs);
            }
        }
        // A word without = is kept with an empty value; a stray = has no key and is dropped.
        if (!key.empty()) out.pairs.emplace_back(key, value);
    }
    return out;
}

}  // namespace

std::shared_ptr<BitmapFont> parseBitmapFont(std::string_view text, std::string* error) {
    auto font = std::make_shared<BitmapFont>();
    bool haveCommon = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        FntLine line = splitLine(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.tag == "common") {
            haveCommon = line.intValue("lineHeight", font->lineHeight);
            line.intValue("base", font->base);
            line.intValue("scaleW", font->scaleW);
            line.intValue("scaleH", font->scaleH);
            int pages = 0;
            if (line.intValue("pages", pages) && pages > 0 && pages < 256)
                font->pageFiles.resize(static_cast<size_t>(pages));
        } else if (line.tag == "page") {
            int id = -1;
            if (!line.intValue("id", id) || id < 0 || id >= 256) continue;
            // Page lines can go past the announced count: id 2 on an empty list makes three
            // entries, the first two nameless.
            if (font->pageFiles.size() <= static_cast<size_t>(id)) font->pageFiles.resize(static_cast<size_t>(id) + 1);
            font->pageFiles[static_cast<size_t>(id)] = std::string(line.text("file"));
        } else if (line.tag == "char") {
            int id = -1;
            Glyph g;
            // A line without an id leaves -1 and is skipped; a repeated id replaces the earlier
            // glyph.
            if (!line.intValue("id", id) || id < 0) continue;
            line.intValue("x", g.x);
            line.intValue("y", g.y);
            line.intValue("width", g.width);
            line.intValue("height", g.height);
            line.intValue("xoffset", g.xoffset);
            line.intValue("yoffset", g.yoffset);
            line.intValue("xadvance", g.xadvance);
            line.intValue("page", g.page);
            font->glyphs[static_cast<uint32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (line.intValue("first", first) && line.intValue("second", second) && line.intValue("amount", amount) &&
                first >= 0 && second >= 0)
                font->kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
        }
    }
    if (!haveCommon || font->lineHeight <= 0) {
        if (error) *error = "no common line with a line height";
        return nullptr;
    }
    if (font->glyphs.empty()) {
        if (error) *error = "no characters";
        return nullptr;
    }
    return font;
}

}  // namespace ember
