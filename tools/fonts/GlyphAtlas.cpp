/*
 * Turns single characters into cropped bitmaps and packs those onto PNG pages along with the glyph
 * table that locates them. The line metrics come first, because rendering puts each glyph's
 * baseline on their common base and measures its vertical offset from the top of the line. Packing
 * then reads only the finished sizes, offsets and images, so it can run once a font's glyphs are
 * all rendered. The images stay owned by the caller, who destroys them after packing.
 */
#include "fonts/GlyphAtlas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "draw/Canvas.h"
#include "kit/Utf8.h"

namespace fonts {

namespace {

PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const FontLook& look) {
    return draw::unhintedLayout(cr, text, look.family, look.size);
}

// Margin for everything drawn outside the bare glyph, plus two spare pixels. The result is a whole
// number, so the pen origin falls on a pixel and the offsets computed from it are exact. Outline
// 5, embolden 0.6 and shadow 3 give ceil(8.6) + 2 = 11.
double pad(const FontLook& look) { return std::ceil(look.outline + look.embolden + look.shadowDy) + 2; }

}  // namespace

LineMetrics lineMetrics(const FontLook& look) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    // Latin and Japanese sample, so the line holds both faces of the set.
    PangoLayout* layout = layoutFor(cr, "Agjあ漢", look);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    int baseline = pango_layout_get_baseline(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // The strokes grow a glyph by this much on every side, so the height takes it twice and the
    // base once. With 3.5 extra, a height of 47.3 becomes 55 and a baseline of 37.2 becomes 41.
    double extra = look.outline + look.embolden;
    return {static_cast<int>(std::ceil(logical.height / double(PANGO_SCALE) + 2 * extra)),
            static_cast<int>(std::lround(baseline / double(PANGO_SCALE) + extra))};
}

// Fills `out` even when it returns false, so a caller may go on and collect further missing
// characters. The caller owns `out.image`.
bool renderGlyph(char32_t codepoint, const FontLook& look, const LineMetrics& metrics, RenderedGlyph& out) {
    out.codepoint = codepoint;
    const std::string text = assets::encodeUtf8(codepoint);
    const double p = pad(look);
    const int side = static_cast<int>(std::ceil(look.size * 2.2 + 2 * p));
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(canvas);
    PangoLayout* layout = layoutFor(cr, text, look);
    bool known = pango_layout_get_unknown_glyphs_count(layout) == 0;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    // Pen origin at (p, p + base): the glyph's baseline lands on the font's common base line.
    const double originX = p, originY = p + metrics.base;
    // Pango places a layout by its top edge, so this glyph's own baseline is subtracted; faces
    // with different ascents still line up.
    const double x = originX, y = originY - baseline;
    auto path = [&](double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + dy);
        pango_cairo_layout_path(cr, layout);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (look.shadowDy > 0) {
        path(look.shadowDy);
        cairo_set_source_rgba(cr, 0, 0, 0, look.shadowAlpha);
        cairo_set_line_width(cr, 2 * (look.outline + look.embolden));
        if (look.outline + look.embolden > 0) cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    if (look.outline > 0) {
        path(0);
        draw::setColor(cr, look.outlineColor);
        // A stroke is centred on the path, hence the doubling. The fill later covers the embolden
        // part: outline 3 and embolden 0.5 reach 3.5 out, of which 3 stay visible.
        cairo_set_line_width(cr, 2 * (look.outline + look.embolden));
        cairo_stroke(cr);
    }
    path(0);
    draw::setColor(cr, look.fill);
    if (look.embolden > 0) {
        cairo_set_line_width(cr, 2 * look.embolden);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    g_object_unref(layout);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(canvas);

    // Crop to the pixels that carry ink.
    const unsigned char* data = cairo_image_surface_get_data(canvas);
    const int stride = cairo_image_surface_get_stride(canvas);
    // Inverted bounds: if no pixel has alpha, maxX stays -1 and marks the glyph as blank.
    int minX = side, minY = side, maxX = -1, maxY = -1;
    for (int row = 0; row < side; ++row) {
        const uint32_t* line = reinterpret_cast<const uint32_t*>(data + row * stride);
        for (int col = 0; col < side; ++col)
            if (line[col] >> 24) {
                minX = std::min(minX, col);
                maxX = std::max(maxX, col);
                minY = std::min(minY, row);
                maxY = std::max(maxY, row);
            }
    }
    out.xadvance = static_cast<int>(std::lround(logical.width / double(PANGO_SCALE) + look.outline));
    // A blank such as the space gets no image but keeps its advance.
    if (maxX < 0) {
        out.image = nullptr;
        out.width = out.height = out.xoffset = out.yoffset = 0;
    } else {
        out.width = maxX - minX + 1;
        out.height = maxY - minY + 1;
        // Negative when ink starts left of the pen: with a pad of 5 and ink from column 3, the
        // offset is -2.
        out.xoffset = minX - static_cast<int>(originX);
        out.yoffset = minY - static_cast<int>(originY - metrics.base);
        out.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
        cairo_t* crop = cairo_create(out.image);
        cairo_set_source_surface(crop, canvas, -minX, -minY);
        cairo_set_operator(crop, CAIRO_OPERATOR_SOURCE);
        cairo_paint(crop);
        cairo_destroy(crop);
    }
    cairo_surface_destroy(canvas);
    return known;
}

// Codepoints must be unique, since placements are looked up by them.
void packAndWrite(std::vector<RenderedGlyph>& glyphs, const std::string& dir, const std::string& stem,
                  int maxSide, assets::BmFont& font) {
    // Shelf packing, tallest first; page width chosen so the pages stay close to square.
    std::vector<RenderedGlyph*> order;
    long area = 0;
    for (auto& g : glyphs) {
        order.push_back(&g);
        area += long(g.width + 2) * (g.height + 2);
    }
    // Sorts pointers, leaving the caller's vector in order; equal heights keep their input order,
    // so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    // Doubles until the square holds the padded area plus 30% for shelf waste: an area of 100000
    // needs 130000, so 256 (65536) grows to 512 (262144).
    int width = 256;
    while (width < maxSide && long(width) * width < area * 13 / 10) width *= 2;

    struct Placement { int page, x, y; };
    std::map<char32_t, Placement> where;
    std::vector<int> pageHeights = {0};
    int x = 1, y = 1, shelf = 0, page = 0;
    for (auto* g : order) {
        // The wrap test comes before the page test because it moves y down, which may be what
        // overflows the page.
        if (x + g->width + 1 > width) {
            x = 1;
            y += shelf + 2;
            shelf = 0;
        }
        if (y + g->height + 1 > maxSide) {
            pageHeights[page] = maxSide;
            ++page;
            pageHeights.push_back(0);
            x = 1;
            y = 1;
            shelf = 0;
        }
        where[g->codepoint] = {page, x, y};
        shelf = std::max(shelf, g->height);
        pageHeights[page] = std::max(pageHeights[page], y + g->height + 1);
        x += g->width + 2;
    }
    // Pages as tall as their glyphs need (a multiple of four rows), not the next power of two: the
    // GPU holds every row of a page, and GLES 2 draws any size with clamped, unmipmapped sampling.
    int height = 4;
    // All pages share one size, so the tallest decides; 101 rows round up to 104.
    for (int h : pageHeights) height = std::max(height, (h + 3) / 4 * 4);
    font.scaleW = width;
    font.scaleH = height;
    font.pages.clear();
    for (int n = 0; n <= page; ++n) {
        draw::Canvas sheet(width, height);
        for (auto& g : glyphs) {
            const auto& at = where[g.codepoint];
            if (at.page != n || !g.image) continue;
            cairo_set_source_surface(sheet.cr(), g.image, at.x, at.y);
            cairo_paint(sheet.cr());
        }
        std::string name = stem + "_" + std::to_string(n) + ".png";
        sheet.save(dir + "/" + name);
        font.pages.push_back(name);
    }
    for (auto& g : glyphs) {
        const auto& at = where[g.codepoint];
        assets::BmGlyph out;
        // Blank glyphs point at an empty rectangle on page 0 and act through their advance alone.
        out.x = g.image ? at.x : 0;
        out.y = g.image ? at.y : 0;
        out.width = g.width;
        out.height = g.height;
        out.xoffset = g.xoffset;
        out.yoffset = g.yoffset;
        out.xadvance = g.xadvance;
        out.page = g.image ? at.page : 0;
        font.glyphs[g.codepoint] = out;
    }
}

}  // namespace fonts
