// Shapes the whole art set shares: tiles, mines, flags, glossy buttons, stars.
#pragma once
#include <cairo.h>

#include <string>

#include "draw/Canvas.h"

namespace draw {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fills the current path in `fill`, then strokes it `width` wide in `line`.
void fillAndOutline(cairo_t* cr, Rgb fill, Rgb line, double width);

struct PlateLook {
    Rgb rim;
    Rgb top, bottom;  // the face's shade, from its top edge to its bottom edge
    double radius;
    double border;       // rim width
    double innerRadius;  // corner radius of the face
    double drop;         // how far below the plate its shadow falls
    double shadowAlpha;
    double faceAlpha = 1.0;
};
// A raised rounded plate: a shadow in ink, a rim, and a shaded face; (x, y, w, h) is the rim's box.
void raisedPlate(cairo_t* cr, double x, double y, double w, double h, const PlateLook& look);

// Board pieces, drawn into a square of `size` at (x, y). `bold` is the heavier form for pieces
// shown small on buttons, icons and banners: thicker edges and fewer details. (The whole-board
// overview images have drawings of their own, in tools/images/BoardArt.cpp.)
void closedTile(cairo_t* cr, double x, double y, double size, bool bold);
void openedTile(cairo_t* cr, double x, double y, double size, Rgb face = palette::opened);
void mine(cairo_t* cr, double cx, double cy, double radius, bool bold);
// A red flag on a pole; `wave` in [0, 1) is the phase of the cloth, `lift` raises it.
void flag(cairo_t* cr, double cx, double cy, double size, bool bold, double wave = 0, double lift = 0);
void numberOn(cairo_t* cr, double x, double y, double size, int n);

struct ButtonLook {
    Rgb body;
    Rgb rim;
    double radius = 28;
    double textSize = 52;
    Rgb text = palette::white;
};
// A raised, glossy pill with its word; the image is (w, h) including the drop shadow.
void glossyButton(cairo_t* cr, double w, double h, const ButtonLook& look, const std::string& label);
// A round icon plate with a shadow, for the small buttons of the title menu and play screen.
void iconPlate(cairo_t* cr, double cx, double cy, double radius, Rgb body, Rgb rim);

}  // namespace draw
