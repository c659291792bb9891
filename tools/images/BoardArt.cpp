// Panels, numbers, flags, mines and the top-bar icons. Every board piece is 90 x 90; the "_s"
// overview forms are drawn bolder because the overview shows them at a quarter to a half size.
#include <cmath>

#include "images/Art.h"
#include "rules/Layout.h"

using namespace draw;

namespace art {

namespace {

constexpr int kPanel = board::kPanelPitch;  // every board piece is one panel square

// The overview forms. Shown at a quarter to a half of their size, so every edge is a few pixels
// wide even then: a dark frame and a plain two-tone bevel on the panels, digits grown by a stroke
// and a darker outline, and a flag and a mine of few, thick shapes.
const Rgb kClosedFrame = darker(palette::tileDark, 0.45);
const Rgb kOpenedFrame = darker(palette::openedEdge, 0.3);

void overviewClosedTile(cairo_t* cr) {
    roundedRect(cr, 1.5, 1.5, 87, 87, 11);
    setColor(cr, kClosedFrame);
    cairo_fill(cr);
    roundedRect(cr, 7, 7, 76, 76, 6);  // the shaded lower and right edges
    setColor(cr, darker(palette::tileDark, 0.1));
    cairo_fill(cr);
    roundedRect(cr, 7, 7, 70, 70, 6);  // the lit upper and left edges
    setColor(cr, lighter(palette::tileLight, 0.25));
    cairo_fill(cr);
    roundedRect(cr, 14, 14, 63, 63, 4);
    setColor(cr, palette::tile);
    cairo_fill(cr);
}

void overviewOpenedTile(cairo_t* cr, Rgb face = palette::opened) {
    roundedRect(cr, 1.5, 1.5, 87, 87, 9);
    setColor(cr, kOpenedFrame);
    cairo_fill(cr);
    roundedRect(cr, 8, 8, 74, 74, 5);
    setColor(cr, face);
    cairo_fill(cr);
}

void overviewNumber(cairo_t* cr, int n) {
    TextStyle style;
    style.family = "DejaVu Sans Bold";
    style.size = kPanel * 0.8;
    style.color = palette::number[n];
    style.embolden = 1.5;
    style.outline = 1.5;
    style.outlineColor = darker(palette::number[n], 0.45);
    drawTextCentred(cr, std::to_string(n), style, kPanel / 2.0, kPanel / 2.0 + 1);
}

// A straight pennant on a thick pole; `wave` in [0, 1) swings its tip, `lift` raises it.
void overviewFlag(cairo_t* cr, double wave, double lift) {
    const double poleX = 28, top = 14 - lift, bottom = 72, len = 50, h = 44;
    cairo_save(cr);
    cairo_translate(cr, 42, bottom);
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, palette::ink);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, poleX, top - 1);
    cairo_line_to(cr, poleX, bottom);
    cairo_stroke(cr);
    double swing = std::sin(wave * 2 * M_PI) * 4;
    cairo_move_to(cr, poleX + 3, top);
    cairo_line_to(cr, poleX + len - std::fabs(swing), top + h / 2 + swing);
    cairo_line_to(cr, poleX + 3, top + h);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, palette::red, palette::redDark, 5);
}

// A plain dark ball with four long and four short thick spikes and one small highlight.
void overviewMine(cairo_t* cr) {
    const double c = kPanel / 2.0, r = 23;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, palette::ink);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4, reach = i % 2 == 0 ? 31 : 28;
        cairo_set_line_width(cr, i % 2 == 0 ? 9 : 7);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a) * reach, c + std::sin(a) * reach);
        cairo_stroke(cr);
    }
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, c - 8, c - 8, 6.5, 0, 2 * M_PI);
    setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
}

void panelPieces(const std::string& dir) {
    {
        Canvas c(kPanel, kPanel);
        closedTile(c.cr(), 0, 0, kPanel, false);
        save(c, dir, "back_panel.png");
    }
    {
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel);
        save(c, dir, "front_panel.png");
    }
    for (int n = 1; n <= 8; ++n) {
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel);
        numberOn(c.cr(), 0, 0, kPanel, n);
        save(c, dir, std::to_string(n) + ".png");
    }
    {
        Canvas c(kPanel, kPanel);
        flag(c.cr(), kPanel / 2.0 + 2, kPanel / 2.0, kPanel, false);
        save(c, dir, "flag_red.png");
    }
    // The flag hops and its cloth ripples once; the last frame is the resting flag again.
    for (int frame = 1; frame <= 8; ++frame) {
        Canvas c(kPanel, kPanel);
        double lift = 10 * std::sin(M_PI * frame / 8.0);
        flag(c.cr(), kPanel / 2.0 + 2, kPanel / 2.0, kPanel, false, frame / 8.0, lift);
        save(c, dir, "flag_red_move" + std::to_string(frame) + ".png");
    }
    {
        Canvas c(kPanel, kPanel);
        mine(c.cr(), kPanel / 2.0, kPanel / 2.0, 20, false);
        save(c, dir, "bomb.png");
    }
    {
        // The mine that was hit: a red face under the mine, covering the opened face.
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel, palette::red);
        cairo_t* cr = c.cr();
        cairo_pattern_t* glow = cairo_pattern_create_radial(45, 45, 4, 45, 45, 44);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.2, 0.0);
        cairo_set_source(cr, glow);
        cairo_rectangle(cr, 6, 6, 78, 78);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        mine(cr, kPanel / 2.0, kPanel / 2.0, 20, false);
        save(c, dir, "bomb_red.png");
    }
}

void overviewPieces(const std::string& dir) {
    {
        Canvas c(kPanel, kPanel);
        overviewClosedTile(c.cr());
        save(c, dir, "back_panel_s.png");
    }
    {
        Canvas c(kPanel, kPanel);
        overviewOpenedTile(c.cr());
        save(c, dir, "front_panel_s.png");
    }
    for (int n = 1; n <= 8; ++n) {
        Canvas c(kPanel, kPanel);
        overviewOpenedTile(c.cr());
        overviewNumber(c.cr(), n);
        save(c, dir, std::to_string(n) + "_s.png");
    }
    {
        Canvas c(kPanel, kPanel);
        overviewFlag(c.cr(), 0, 0);
        save(c, dir, "flag_red_s.png");
    }
    // The same hop as the normal flag; the last frame is the resting flag again.
    for (int frame = 1; frame <= 8; ++frame) {
        Canvas c(kPanel, kPanel);
        overviewFlag(c.cr(), frame / 8.0, 10 * std::sin(M_PI * frame / 8.0));
        save(c, dir, "flag_red_move" + std::to_string(frame) + "_s.png");
    }
    {
        Canvas c(kPanel, kPanel);
        overviewMine(c.cr());
        save(c, dir, "bomb_s.png");
    }
    {
        // The mine that was hit: a plain red face inside the frame.
        Canvas c(kPanel, kPanel);
        overviewOpenedTile(c.cr(), palette::red);
        overviewMine(c.cr());
        save(c, dir, "bomb_red_s.png");
    }
}

void topBarIcons(const std::string& dir) {
    {
        Canvas c(72, 72);
        mine(c.cr(), 36, 36, 19, false);
        save(c, dir, "icon_bomb.png");
    }
    {
        Canvas c(72, 72);
        cairo_t* cr = c.cr();
        // stopwatch: crown, body, face, hands
        roundedRect(cr, 29, 4, 14, 9, 3);
        setColor(cr, palette::ink);
        cairo_fill(cr);
        cairo_arc(cr, 36, 40, 28, 0, 2 * M_PI);
        setColor(cr, palette::ink);
        cairo_fill(cr);
        cairo_arc(cr, 36, 40, 23, 0, 2 * M_PI);
        fillVertical(cr, 17, 63, palette::white, palette::paperShade);
        cairo_fill(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, palette::red);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 36, 40);
        cairo_line_to(cr, 36, 24);
        cairo_stroke(cr);
        setColor(cr, palette::ink);
        cairo_move_to(cr, 36, 40);
        cairo_line_to(cr, 47, 46);
        cairo_stroke(cr);
        cairo_arc(cr, 36, 40, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
        save(c, dir, "icon_timer.png");
    }
}

// Soft white spark; the particle colours tint it.
void particleTexture(const std::string& dir) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    save(c, dir, "fireworks_spark.png");
}

}  // namespace

void drawBoardArt(const std::string& dir) {
    panelPieces(dir);
    overviewPieces(dir);
    topBarIcons(dir);
    particleTexture(dir);
}

}  // namespace art
