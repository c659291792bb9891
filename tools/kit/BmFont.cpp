/*
 * Turns a BmFont into .fnt text: the info and common lines, one page line per file name, then one
 * char line per glyph. Both counts are taken from the containers, so they agree with the lines
 * that follow.
 */
#include "kit/BmFont.h"

#include <sstream>

namespace assets {

std::string formatBmFont(const BmFont& font) {
    std::ostringstream out;
    out << "info face=\"" << font.face << "\" size=" << font.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.scaleW
        << " scaleH=" << font.scaleH << " pages=" << font.pages.size() << " packed=0\n";
    // The page id is the position in the vector, which is what a glyph's `page` has to refer to.
    for (size_t i = 0; i < font.pages.size(); ++i)
        out << "page id=" << i << " file=\"" << font.pages[i] << "\"\n";
    out << "chars count=" << font.glyphs.size() << "\n";
    // The map yields glyphs in rising code point order, and ids print as decimal numbers: 'A'
    // becomes id=65.
    for (const auto& [id, g] : font.glyphs)
        out << "char id=" << static_cast<unsigned long>(id) << " x=" << g.x << " y=" << g.y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=" << g.page
            << " chnl=15\n";
    out << "kernings count=0\n";
    return out.str();
}

}  // namespace assets
