// Renders single characters with Pango and packs them onto font pages.
#pragma once
#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "draw/Palette.h"
#include "kit/BmFont.h"

namespace fonts {

struct FontLook {
    std::string family;      // Pango family list, e.g. "DejaVu Sans, IPAPGothic Bold"
    double size = 40;        // pixel size of the em
    draw::Rgb fill{1, 1, 1};
    double outline = 0;      // outline width in pixels, 0 for none
    draw::Rgb outlineColor{0, 0, 0};
    double embolden = 0;     // extra stroke in the fill colour (faces that have no bold cut)
    double shadowDy = 0;     // drop shadow below the glyph
    double shadowAlpha = 0.45;
};

struct RenderedGlyph {
    char32_t codepoint;
    cairo_surface_t* image = nullptr;  // cropped ink, may be null for blank glyphs
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct LineMetrics {
    int lineHeight = 0;
    int base = 0;
};

// Renders one character. Returns false when no font of the set has a glyph for it.
bool renderGlyph(char32_t codepoint, const FontLook& look, const LineMetrics& metrics, RenderedGlyph& out);
LineMetrics lineMetrics(const FontLook& look);

// Packs the glyphs on pages of at most maxSide x maxSide and writes "<stem>_<n>.png" into dir;
// fills the font's pages, page size and glyph table.
void packAndWrite(std::vector<RenderedGlyph>& glyphs, const std::string& dir, const std::string& stem,
                  int maxSide, assets::BmFont& font);

}  // namespace fonts
