// A Cairo image surface with text drawing through Pango, saved as a reproducible PNG.
#pragma once
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "draw/Palette.h"

namespace draw {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the PNG; exits the tool with a message when the file cannot be written.
    void save(const std::string& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

struct TextStyle {
    std::string family = "DejaVu Sans Bold";
    double size = 40;              // pixel size of the em
    Rgb color = {1, 1, 1};
    double alpha = 1.0;
    double outline = 0;            // outline width in pixels (0: none), drawn under the fill
    Rgb outlineColor = {0, 0, 0};
    double shadowDy = 0;           // drop shadow offset (0: none)
    Rgb shadowColor = {0, 0, 0};
    double shadowAlpha = 0.35;
    double letterSpacing = 0;      // extra pixels between letters
    double embolden = 0;           // stroke in the fill colour, for faces without a bold cut
};

struct TextSize {
    double width, height;
};

// A layout of `text` in the Pango family list `family` at `size` pixels to the em, with
// `letterSpacing` extra pixels between letters. Unhinted outlines, so text looks the same at every
// position and on every machine. The caller releases it with g_object_unref.
PangoLayout* unhintedLayout(cairo_t* cr, const std::string& text, const std::string& family, double size,
                            double letterSpacing = 0);

TextSize measureText(const std::string& text, const TextStyle& style);
// Draws `text` with its logical box centred on (cx, cy); shrinks the size so the text fits in
// maxWidth when that is positive.
void drawTextCentred(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                     double maxWidth = 0);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);

}  // namespace draw
