#include "kit/BmFont.h"

#include <sstream>

namespace assets {

std::string formatBmFont(const BmFont& font) {
    std::ostringstream out;
    out << "info face=\"" << font.face << "\" size=" << font.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.scaleW
        << " scaleH=" << font.scaleH << " pages=" << font.pages.size() << " packed=0\n";
    for (size_t i = 0; i < font.pages.size(); ++i)
        out << "page id=" << i << " file=\"" << font.pages[i] << "\"\n";
    out << "chars count=" << font.glyphs.size() << "\n";
    for (const auto& [id, g] : font.glyphs)
        out << "char id=" << static_cast<unsigned long>(id) << " x=" << g.x << " y=" << g.y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=" << g.page
            << " chnl=15\n";
    out << "kernings count=0\n";
    return out.str();
}

namespace {

// Splits `key=value key="quoted value"` pairs after the line's tag.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> fields;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        std::string value;
        size_t next;
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            size_t close = line.find('"', eq + 2);
            if (close == std::string::npos) close = line.size();
            value = line.substr(eq + 2, close - eq - 2);
            next = close + 1;
        } else {
            size_t space = line.find(' ', eq + 1);
            value = line.substr(eq + 1, space == std::string::npos ? std::string::npos : space - eq - 1);
            next = space;
        }
        fields[key] = value;
        i = next;
    }
    return fields;
}

bool toInt(const std::map<std::string, std::string>& fields, const char* key, int& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    try {
        size_t used = 0;
        out = std::stoi(it->second, &used);
        return used == it->second.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<BmFont> parseBmFont(const std::string& text, std::string& error) {
    BmFont font;
    std::istringstream in(text);
    std::string line;
    bool sawInfo = false, sawCommon = false;
    int declaredChars = -1;
    int declaredPages = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag = line.substr(0, line.find(' '));
        auto f = fieldsOf(line);
        if (tag == "info") {
            sawInfo = true;
            font.face = f["face"];
            toInt(f, "size", font.size);
        } else if (tag == "common") {
            sawCommon = toInt(f, "lineHeight", font.lineHeight) && toInt(f, "base", font.base) &&
                        toInt(f, "scaleW", font.scaleW) && toInt(f, "scaleH", font.scaleH) &&
                        toInt(f, "pages", declaredPages);
            if (!sawCommon) {
                error = "malformed common line";
                return std::nullopt;
            }
        } else if (tag == "page") {
            int id = -1;
            if (!toInt(f, "id", id) || id != static_cast<int>(font.pages.size()) || f["file"].empty()) {
                error = "malformed page line";
                return std::nullopt;
            }
            font.pages.push_back(f["file"]);
        } else if (tag == "chars") {
            toInt(f, "count", declaredChars);
        } else if (tag == "char") {
            BmGlyph g;
            int id = 0;
            bool ok = toInt(f, "id", id) && toInt(f, "x", g.x) && toInt(f, "y", g.y) &&
                      toInt(f, "width", g.width) && toInt(f, "height", g.height) &&
                      toInt(f, "xoffset", g.xoffset) && toInt(f, "yoffset", g.yoffset) &&
                      toInt(f, "xadvance", g.xadvance) && toInt(f, "page", g.page);
            if (!ok || id < 0) {
                error = "malformed char line: " + line;
                return std::nullopt;
            }
            font.glyphs[static_cast<char32_t>(id)] = g;
        }
    }
    if (!sawInfo || !sawCommon) {
        error = "missing info or common line";
        return std::nullopt;
    }
    if (declaredPages != static_cast<int>(font.pages.size()) || font.pages.empty()) {
        error = "page count does not match the page lines";
        return std::nullopt;
    }
    if (declaredChars != static_cast<int>(font.glyphs.size())) {
        error = "chars count does not match the char lines";
        return std::nullopt;
    }
    return font;
}

}  // namespace assets
