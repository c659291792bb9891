// Panels, numbers, flags, mines and the top-bar icons. Every board piece is 90 x 90; the "_s"
// overview forms are drawn bolder because the overview shows them at a quarter to a half size.
#include <cmath>
#include <cstdio>

#include "images/Art.h"

using namespace draw;

namespace art {

namespace {

constexpr int kPanel = 90;

std::string suffixed(const std::string& stem, bool bold) { return stem + (bold ? "_s.png" : ".png"); }

void panelPieces(const std::string& dir, bool bold) {
    {
        Canvas c(kPanel, kPanel);
        closedTile(c.cr(), 0, 0, kPanel, bold);
        save(c, dir, suffixed("back_panel", bold));
    }
    {
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel, bold);
        save(c, dir, suffixed("front_panel", bold));
    }
    for (int n = 1; n <= 8; ++n) {
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel, bold);
        numberOn(c.cr(), 0, 0, kPanel, n, bold);
        save(c, dir, suffixed(std::to_string(n), bold));
    }
    {
        Canvas c(kPanel, kPanel);
        flag(c.cr(), kPanel / 2.0 + 2, kPanel / 2.0, kPanel * (bold ? 1.12 : 1.0), bold);
        save(c, dir, suffixed("flag_red", bold));
    }
    // The flag hops and its cloth ripples once; the last frame is the resting flag again.
    for (int frame = 1; frame <= 8; ++frame) {
        Canvas c(kPanel, kPanel);
        double lift = 10 * std::sin(M_PI * frame / 8.0);
        flag(c.cr(), kPanel / 2.0 + 2, kPanel / 2.0, kPanel * (bold ? 1.12 : 1.0), bold, frame / 8.0, lift);
        char name[48];
        std::snprintf(name, sizeof name, "flag_red_move%d", frame);
        save(c, dir, suffixed(name, bold));
    }
    {
        Canvas c(kPanel, kPanel);
        mine(c.cr(), kPanel / 2.0, kPanel / 2.0, bold ? 23 : 20, bold);
        save(c, dir, suffixed("bomb", bold));
    }
    {
        // The mine that was hit: a red face under the mine, covering the opened face.
        Canvas c(kPanel, kPanel);
        openedTile(c.cr(), 0, 0, kPanel, bold, palette::red);
        cairo_t* cr = c.cr();
        cairo_pattern_t* glow = cairo_pattern_create_radial(45, 45, 4, 45, 45, 44);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.2, 0.0);
        cairo_set_source(cr, glow);
        cairo_rectangle(cr, 6, 6, 78, 78);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        mine(cr, kPanel / 2.0, kPanel / 2.0, bold ? 23 : 20, bold);
        save(c, dir, suffixed("bomb_red", bold));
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
    panelPieces(dir, false);
    panelPieces(dir, true);
    topBarIcons(dir);
    particleTexture(dir);
}

}  // namespace art
