/*
 * Draws tiles, mines, flags, numbers, plates and buttons as layered Cairo shapes. roundedRect and
 * star just add a path and fillVertical just sets the source, so their callers must still fill or
 * stroke; the other functions paint. Layers go back to front, with a smaller one leaving the edge
 * of the one below in view. Tiles and flags are measured in units of a ninetieth of their size, so
 * their proportions hold at any scale. Colour, line width and cap stay changed in the context
 * afterwards.
 */
#include "draw/Shapes.h"

#include <cmath>

namespace draw {

// The radius is capped at half the shorter side so that opposite corners cannot overlap: a 100 by
// 20 box with r = 15 gets 10. Cairo joins the four arcs with straight edges, and the new sub-path
// avoids a line from the previous current point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// y0 and y1 are positions in the drawing, not relative to the shape. The context keeps its own
// reference to the pattern, so it can be released at once.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Starts straight up, since y grows downwards, and alternates outer and inner corners: 5 points
// give 10 corners 36 degrees apart. turn is in radians.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = i % 2 == 0 ? outer : inner;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void fillAndOutline(cairo_t* cr, Rgb fill, Rgb line, double width) {
    setColor(cr, fill);
    // Keeps the path for the stroke, which is centred on the edge: a width of 6 covers 3 units of
    // the fill and adds 3 outside.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    setColor(cr, line);
    cairo_stroke(cr);
}

// The shadow ends at y + h + drop, so the image needs that much room below the plate.
void raisedPlate(cairo_t* cr, double x, double y, double w, double h, const PlateLook& look) {
    roundedRect(cr, x, y + look.drop, w, h, look.radius);
    setColor(cr, palette::ink, look.shadowAlpha);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, look.radius);
    setColor(cr, look.rim);
    cairo_fill(cr);
    // The face is inset on all four sides, and its gradient spans the face rather than the whole
    // plate. w and h must exceed twice the border for any face to remain.
    double b = look.border;
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, look.innerRadius);
    fillVertical(cr, y + b, y + h - b, look.top, look.bottom, look.faceAlpha);
    cairo_fill(cr);
}

void closedTile(cairo_t* cr, double x, double y, double size, bool bold) {
    double k = size / 90.0;
    double inset = (bold ? 2.5 : 3) * k, r = (bold ? 10 : 12) * k;
    double bx = x + inset, by = y + inset, bw = size - 2 * inset;
    // rim (dark) then raised body with a light top-left bevel
    roundedRect(cr, bx, by, bw, bw, r);
    setColor(cr, palette::tileDark);
    cairo_fill(cr);
    double bevel = (bold ? 6 : 5) * k;
    // Same top and width as the rim but shorter by the bevel, so the dark rim shows as a strip
    // along the bottom, 5 units high on a plain tile of size 90.
    roundedRect(cr, bx, by, bw, bw - bevel, r);
    setColor(cr, palette::tileLight);
    cairo_fill(cr);
    // With a bevel of 5 the body starts 3 units in from the left and top and ends 3 from the
    // right, but 1.5 above the end of the light layer, so the highlight is thicker at the top than
    // at the bottom.
    roundedRect(cr, bx + bevel * 0.6, by + bevel * 0.6, bw - bevel * 1.2, bw - bevel * 1.9, r * 0.8);
    fillVertical(cr, by, by + bw, lighter(palette::tile, 0.12), darker(palette::tile, 0.05));
    cairo_fill(cr);
    if (!bold) {
        // soft sheen across the upper half
        roundedRect(cr, bx + 10 * k, by + 8 * k, bw - 20 * k, 18 * k, 9 * k);
        setColor(cr, palette::white, 0.22);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 4 * k);
        // The stroke is 4 units wide and centred 1.5 inside the rim, so it passes the rim by 0.5,
        // still within the 2.5 inset of a bold tile.
        roundedRect(cr, bx + 1.5 * k, by + 1.5 * k, bw - 3 * k, bw - 3 * k, r);
        setColor(cr, palette::ink, 0.55);
        cairo_stroke(cr);
    }
}

void openedTile(cairo_t* cr, double x, double y, double size, Rgb face) {
    double k = size / 90.0;
    double inset = 1.5 * k, r = 8 * k;
    roundedRect(cr, x + inset, y + inset, size - 2 * inset, size - 2 * inset, r);
    setColor(cr, palette::openedEdge);
    cairo_fill(cr);
    double edge = 4 * k;
    // At size 90 the edge shows 4.8 units at the top and 4 on the other sides. With the darker top
    // of the gradient, this makes the tile look sunken.
    roundedRect(cr, x + inset + edge, y + inset + edge * 1.2, size - 2 * inset - 2 * edge,
                size - 2 * inset - 2.2 * edge, r * 0.7);
    fillVertical(cr, y, y + size, darker(face, 0.04), face);
    cairo_fill(cr);
}

// radius is that of the ball alone. Spikes with their round caps reach about 1.62 times as far, or
// 1.59 when bold, so leave that room around the centre.
void mine(cairo_t* cr, double cx, double cy, double radius, bool bold) {
    double spike = radius * (bold ? 1.42 : 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * (bold ? 0.34 : 0.24));
    setColor(cr, palette::ink);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        // Spikes start inside the ball, which is painted over them and hides their inner ends.
        cairo_move_to(cr, cx + std::cos(a) * radius * 0.5, cy + std::sin(a) * radius * 0.5);
        cairo_line_to(cr, cx + std::cos(a) * spike, cy + std::sin(a) * spike);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    // The light inner circle sits up and to the left of the centre, so the ball looks lit from
    // there, the same side as the highlight below.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.5, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, palette::ink.r * 0.6, palette::ink.g * 0.6, palette::ink.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // highlight
    cairo_arc(cr, cx - radius * 0.35, cy - radius * 0.35, radius * (bold ? 0.26 : 0.22), 0, 2 * M_PI);
    setColor(cr, palette::white, 0.85);
    cairo_fill(cr);
}

// wave is a phase in whole cycles, so 0 and 1 draw the same flag and an animation can loop. lift
// raises the cloth and the pole's top while the base stays, which lengthens the pole.
void flag(cairo_t* cr, double cx, double cy, double size, bool bold, double wave, double lift) {
    double k = size / 90.0;
    double poleX = cx - 14 * k, top = cy - 30 * k - lift * k, bottom = cy + 28 * k;
    // base
    cairo_save(cr);
    cairo_translate(cr, cx - 2 * k, bottom);
    // The path is transformed as it is built, so the circle becomes a flat ellipse, 20 by 8.4
    // units in half-axes when not bold. Restoring the context keeps the path for the fill.
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, (bold ? 22 : 20) * k, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, palette::ink);
    cairo_fill(cr);
    // pole
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, (bold ? 7 : 5) * k);
    cairo_move_to(cr, poleX, top - 2 * k);
    cairo_line_to(cr, poleX, bottom);
    setColor(cr, palette::ink);
    cairo_stroke(cr);
    // cloth: a triangle whose far edge ripples with the wave phase
    double len = (bold ? 40 : 38) * k, h = (bold ? 34 : 30) * k;
    // The two ripples are a quarter cycle apart: at wave 0 they are 0 and 4 units, at 0.25 they
    // are 5 and 0. They bend the curves' control points and shift the tip by at most 2 units,
    // while the corners at the pole stay fixed.
    double ripple = std::sin(wave * 2 * M_PI) * 5 * k;
    double ripple2 = std::cos(wave * 2 * M_PI) * 4 * k;
    cairo_move_to(cr, poleX + 2 * k, top);
    cairo_curve_to(cr, poleX + len * 0.35, top + ripple, poleX + len * 0.7, top + h * 0.35 - ripple2,
                   poleX + len + ripple * 0.4, top + h * 0.5);
    cairo_curve_to(cr, poleX + len * 0.7, top + h * 0.65 + ripple2, poleX + len * 0.35, top + h + ripple,
                   poleX + 2 * k, top + h);
    cairo_close_path(cr);
    fillVertical(cr, top, top + h, lighter(palette::red, 0.15), palette::red);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, (bold ? 4 : 2.5) * k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::redDark);
    cairo_stroke(cr);
}

// n indexes palette::number and so must lie in 0 to 8. x and y are the tile's top left corner; at
// size 90 the digit is centred at 45.9 down.
void numberOn(cairo_t* cr, double x, double y, double size, int n) {
    TextStyle style;
    style.family = "DejaVu Sans Bold";
    style.size = size * 0.72;
    style.color = palette::number[n];
    drawTextCentred(cr, std::to_string(n), style, x + size / 2, y + size * 0.5 + size * 0.01);
}

// Fills the box from (0, 0) to (w, h), so the caller places it by translating the context. With h
// = 100 the plate runs from 4 to 92 and its shadow from 12 to 100.
void glossyButton(cairo_t* cr, double w, double h, const ButtonLook& look, const std::string& label) {
    double shadow = 8, pad = 4;
    double bw = w - 2 * pad, bh = h - shadow - pad;
    // drop shadow
    roundedRect(cr, pad, pad + shadow, bw, bh, look.radius);
    setColor(cr, palette::ink, 0.35);
    cairo_fill(cr);
    // rim
    roundedRect(cr, pad, pad, bw, bh, look.radius);
    setColor(cr, look.rim);
    cairo_fill(cr);
    // body
    double inset = 5;
    // The extra 3 leaves a rim of 8 below the body against 5 on the other sides. Taking the inset
    // off the radius keeps the corners concentric.
    roundedRect(cr, pad + inset, pad + inset, bw - 2 * inset, bh - 2 * inset - 3, look.radius - inset);
    fillVertical(cr, pad, pad + bh, lighter(look.body, 0.25), look.body);
    cairo_fill(cr);
    // gloss on the upper half
    roundedRect(cr, pad + inset + 10, pad + inset + 4, bw - 2 * inset - 20, (bh - 2 * inset) * 0.42,
                (look.radius - inset) * 0.8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, pad + inset, 0, pad + inset + bh * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (!label.empty()) {
        TextStyle style;
        style.family = "DejaVu Sans Bold";
        style.size = look.textSize;
        style.color = look.text;
        style.outline = look.textSize * 0.07;
        style.outlineColor = darker(look.rim, 0.2);
        style.shadowDy = 3;
        style.shadowAlpha = 0.4;
        // Centred on the plate, not the box: for h = 100 that is 47, because the shadow takes up
        // the bottom. A button 300 wide leaves 252 for the label before it shrinks.
        drawTextCentred(cr, label, style, w / 2, pad + bh / 2 - 1, bw - 40);
    }
}

void iconPlate(cairo_t* cr, double cx, double cy, double radius, Rgb body, Rgb rim) {
    cairo_arc(cr, cx, cy + 5, radius, 0, 2 * M_PI);
    setColor(cr, palette::ink, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColor(cr, rim);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius - 5, 0, 2 * M_PI);
    fillVertical(cr, cy - radius, cy + radius, lighter(body, 0.3), body);
    cairo_fill(cr);
    cairo_save(cr);
    // The gloss is an ellipse 0.7 radius in half-width and 0.35 in half-height, reaching from 0.8
    // to 0.1 radius above the centre.
    cairo_translate(cr, cx, cy - radius * 0.45);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, radius * 0.7, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, palette::white, 0.25);
    cairo_fill(cr);
}

}  // namespace draw
