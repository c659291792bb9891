// make_fonts <assetdir>: renders every bitmap font of the game from the Debian fonts. Each font
// holds printable ASCII plus every character of every text the game shows with it (collected
// from the dictionaries and tables already in <assetdir>); a character that no font file has
// stops the build with the text it came from.
#include <cstdio>
#include <map>
#include <set>

#include "draw/Fonts.h"
#include "fonts/GlyphAtlas.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"
#include "kit/TextSources.h"
#include "kit/Utf8.h"

using draw::Rgb;
using fonts::FontLook;

namespace {

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kInk = draw::palette::ink;
constexpr Rgb kPale = draw::rgb(196, 228, 255);

// Labels tint white glyphs; the popups and the record screen use the font's own colour.
const std::map<std::string, FontLook>& looks() {
    static const std::map<std::string, FontLook> table = {
        {"mine_game.fnt", {draw::kLatinCondensedBold, 34, kWhite, 3, kInk, 0, 0}},
        {"mine_title_font_white.fnt", {draw::kMixedBold, 42, kWhite, 0, kInk, 0.7, 0}},
        // The result line must hold "Wins 999 in a row" left and " Time 99min 59sec" right of the centre.
        {"mine_stageclear_white.fnt", {draw::kMixedBold, 36, kWhite, 0, kInk, 0.7, 0}},
        {"mine_hintmovie.fnt", {draw::kMixedBold, 38, kInk, 0, kInk, 0.5, 0}},
        {"mine_hintmovie_english.fnt", {draw::kLatinBold, 34, kInk, 0, kInk, 0, 0}},
        {"mine_stageclearAchivment.fnt", {draw::kMixedBold, 40, kInk, 0, kInk, 0.5, 0}},
        {"mine_stageclearAchivment_english.fnt", {draw::kLatinBold, 36, kInk, 0, kInk, 0, 0}},
        {"mine_howto.fnt", {draw::kMixedBold, 40, kWhite, 3, kInk, 0.5, 0}},
        {"mine_howto_english.fnt", {draw::kLatinBold, 38, kWhite, 3, kInk, 0, 0}},
        {"mine_record_title.fnt", {draw::kMixedBold, 42, kWhite, 3, kInk, 0.5, 0}},
        {"mine_record_title2.fnt", {draw::kMixedBold, 54, kWhite, 5, kInk, 0.6, 3}},
        {"mine_record_next.fnt", {draw::kMixedBold, 32, kPale, 0, kInk, 0.4, 0}},
        {"mine_record_recordachivement.fnt", {draw::kMixedBold, 30, kWhite, 0, kInk, 0.4, 0}},
        {"mine_record_recordachivement_english.fnt", {draw::kLatinBold, 28, kWhite, 0, kInk, 0, 0}},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fonts <assetdir>\n");
        return 2;
    }
    draw::installFontSet();
    const std::string dir = argv[1];
    const auto texts = assets::textsByFont(dir);
    bool failed = false;
    for (const auto& name : assets::fontNames()) {
        auto lookIt = looks().find(name);
        if (lookIt == looks().end()) {
            std::fprintf(stderr, "make_fonts: no look defined for %s\n", name.c_str());
            return 1;
        }
        const FontLook& look = lookIt->second;
        // Character -> first text that needs it (for the message when a glyph is missing).
        std::map<char32_t, std::string> wanted;
        for (char32_t c = 0x20; c < 0x7F; ++c) wanted[c] = "printable ASCII";
        auto found = texts.find(name);
        if (found != texts.end())
            for (const auto& shown : found->second)
                for (char32_t c : assets::codepointsOf({shown.text})) wanted.emplace(c, shown.origin);

        const auto metrics = fonts::lineMetrics(look);
        std::vector<fonts::RenderedGlyph> glyphs;
        for (const auto& [c, origin] : wanted) {
            fonts::RenderedGlyph glyph;
            if (!fonts::renderGlyph(c, look, metrics, glyph)) {
                std::fprintf(stderr, "make_fonts: %s: no font has U+%04X, needed by %s\n", name.c_str(),
                             static_cast<unsigned>(c), origin.c_str());
                failed = true;
            }
            glyphs.push_back(glyph);
        }
        assets::BmFont font;
        font.face = name.substr(0, name.size() - 4);
        font.size = static_cast<int>(look.size);
        font.lineHeight = metrics.lineHeight;
        font.base = metrics.base;
        fonts::packAndWrite(glyphs, dir, font.face, 2048, font);
        for (auto& g : glyphs)
            if (g.image) cairo_surface_destroy(g.image);
        if (!assets::writeWholeFile(dir + "/" + name, assets::formatBmFont(font))) {
            std::fprintf(stderr, "make_fonts: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return failed ? 1 : 0;
}
