/*
 * Holds an in-memory ARGB image with its Cairo context, and lays out, measures and draws text
 * through Pango. Measuring and drawing both get their layouts from unhintedLayout, so
 * drawTextCentred can measure on a small scratch context and shrink the style before it draws.
 * Text is painted as glyph outline paths, back to front: shadow, outline, fill.
 */
#include "draw/Canvas.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>

namespace draw {

// The surface is declared before the context, so it is created first and the context can be made
// on it.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::save(const std::string& path) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
// Linear blend: t = 0 gives a, t = 1 gives b, and a channel going from 0.2 to 1 is 0.6 at t = 0.5.
// t is not clamped.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// Metric hinting would round advances to whole pixels; without it, widths grow and shrink smoothly
// with the size.
PangoLayout* unhintedLayout(cairo_t* cr, const std::string& text, const std::string& family, double size,
                            double letterSpacing) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // Pango needs to be told that the context's options changed, or the layout may keep results
    // computed with the old ones.
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_from_string(family.c_str());
    // An absolute size is in device units, not points, so screen resolution plays no part. Pango
    // counts 1024 units to the pixel: size 40 is passed as 40960.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes over the attribute, and the layout keeps its own reference to the list,
        // which is why just the list is released here.
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

namespace {

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    return unhintedLayout(cr, text, style.family, style.size, style.letterSpacing);
}

// Made on first use and kept until exit. Measuring paints nothing, so 4 by 4 pixels are enough for
// text of any length.
cairo_t* scratchContext() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

}  // namespace

TextSize measureText(const std::string& text, const TextStyle& style) {
    PangoLayout* layout = makeLayout(scratchContext(), text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
}

void drawTextCentred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                     double maxWidth) {
    // The outline sticks out on both sides, so it counts twice. With width 190, outline 5 and
    // maxWidth 150, needed is 200 and the scale 0.75: size 40 becomes 30 and the outline 3.75. The
    // style is a copy, so the caller's stays unchanged.
    if (maxWidth > 0) {
        TextSize size = measureText(text, style);
        double needed = size.width + 2 * style.outline;
        if (needed > maxWidth) {
            double scale = maxWidth / needed;
            style.size *= scale;
            style.outline *= scale;
        }
    }
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The logical box need not start at the layout's origin, so its offset is subtracted as well.
    // A box 120 wide with offset 0, centred on 100, starts at 40.
    double x = cx - logical.width / double(PANGO_SCALE) / 2 - logical.x / double(PANGO_SCALE);
    double y = cy - logical.height / double(PANGO_SCALE) / 2 - logical.y / double(PANGO_SCALE);
    cairo_save(cr);
    if (style.shadowDy != 0) {
        cairo_move_to(cr, x, y + style.shadowDy);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, style.shadowColor, style.shadowAlpha * style.alpha);
        // The shadow is widened by the outline to match the outlined text. A stroke is centred on
        // the path, so half its width falls outside: hence the doubling.
        if (style.outline > 0) {
            cairo_set_line_width(cr, style.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (style.outline > 0) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, style.outlineColor, style.alpha);
        // The emboldened fill later covers part of this stroke, so embolden is added. Outline 3
        // with embolden 1 reaches 4 pixels out, of which 3 stay visible.
        cairo_set_line_width(cr, (style.outline + style.embolden) * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    setColor(cr, style.color, style.alpha);
    if (style.embolden > 0) {
        cairo_set_line_width(cr, style.embolden * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

}  // namespace draw
