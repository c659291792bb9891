// Backgrounds, the maker's logo, the title picture, banners, the popup window and the record
// panels.
#include <cmath>

#include "images/Art.h"
#include "rules/DesignSize.h"

using namespace draw;

namespace art {

namespace {

// Backgrounds cover the design area.
constexpr int kW = static_cast<int>(design::kWidth), kH = static_cast<int>(design::kHeight);

// A faint diagonal lattice of small tiles, the board motif behind every menu.
void tileLattice(cairo_t* cr, int w, int h, Rgb color, double alpha, double pitch) {
    // The loops only add rounded squares to the current path; the single fill after them paints
    // the whole lattice in this one colour. The squares never touch, so the low alpha comes out
    // even.
    setColor(cr, color, alpha);
    // Both loops start one pitch before the edge and run past the far one, so that shifted rows
    // leave no bare strip. At pitch 90 the first tile of row 1 spans x -39 to 39 and is cut by the
    // left edge.
    for (double y = -pitch; y < h + pitch; y += pitch)
        for (double x = -pitch; x < w + pitch; x += pitch) {
            // Every second row moves half a pitch, like bricks. At pitch 90, y = 90 is row 1 and
            // gives 45, while y = 180 is row 2 and gives 0. The row above the canvas has remainder
            // -1 and moves 45 the other way, which keeps the pattern.
            double ox = (static_cast<int>(y / pitch) % 2) * pitch / 2;
            roundedRect(cr, x + ox + 6, y + 6, pitch - 12, pitch - 12, 8);
        }
    cairo_fill(cr);
}

void logo(const std::string& dir) {
    Canvas c(600, 220);
    cairo_t* cr = c.cr();
    // a small mark: three stacked tiles, then the maker's name
    for (int i = 0; i < 3; ++i) {
        // Each square sits 18 pixels right of and below the last and is filled before the next is
        // added, so blue lies lowest and gold on top.
        Rgb colors[3] = {palette::blue, palette::green, palette::gold};
        roundedRect(cr, 40 + i * 18, 60 + i * 18, 70, 70, 14);
        setColor(cr, colors[i]);
        cairo_fill(cr);
    }
    TextStyle s;
    s.family = kLatinBold;
    s.size = 92;
    s.color = palette::ink;
    s.letterSpacing = 2;
    // Centred on x 360 instead of the canvas middle at 300, because the mark already takes up x 40
    // to 146.
    drawTextCentred(cr, "vellumo", s, 360, 104);
    TextStyle t = s;
    t.size = 24;
    t.family = "DejaVu Sans";
    t.letterSpacing = 8;
    t.color = palette::inkSoft;
    drawTextCentred(cr, "GAMES", t, 360, 172);
    save(c, dir, "vellumoLogo.png");
}

void menuBackground(const std::string& dir) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, palette::skyTop, palette::skyBottom);
    cairo_fill(cr);
    // The lattice goes over the sky but before the hills, whose alphas of 0.8 and 0.9 let it show
    // through only faintly.
    tileLattice(cr, kW, kH, palette::white, 0.13, 90);
    // soft hills at the bottom
    cairo_move_to(cr, 0, kH - 210);
    cairo_curve_to(cr, 200, kH - 300, 420, kH - 160, kW, kH - 250);
    cairo_line_to(cr, kW, kH);
    cairo_line_to(cr, 0, kH);
    cairo_close_path(cr);
    setColor(cr, lighter(palette::green, 0.45), 0.8);
    cairo_fill(cr);
    // The second hill starts 90 pixels lower and must be painted after the first, whose foot it
    // covers. It is lightened less, which sets the two apart.
    cairo_move_to(cr, 0, kH - 120);
    cairo_curve_to(cr, 260, kH - 200, 520, kH - 60, kW, kH - 150);
    cairo_line_to(cr, kW, kH);
    cairo_line_to(cr, 0, kH);
    cairo_close_path(cr);
    setColor(cr, lighter(palette::green, 0.25), 0.9);
    cairo_fill(cr);
    save(c, dir, "bg01.png");
}

void playBackground(const std::string& dir) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, palette::nightLight, palette::night);
    cairo_fill(cr);
    tileLattice(cr, kW, kH, palette::white, 0.04, 90);
    // top and bottom bar plates
    roundedRect(cr, 14, 150, kW - 28, 120, 24);
    setColor(cr, palette::ink, 0.45);
    cairo_fill(cr);
    save(c, dir, "bg02.png");
}

void titlePicture(const std::string& dir) {
    Canvas c(740, 340);
    cairo_t* cr = c.cr();
    // a row of tiles behind the name: closed, opened with numbers, a flag and a mine
    const int pattern[7] = {0, 1, 2, -1, 3, 1, -2};
    for (int i = 0; i < 7; ++i) {
        // A step of 92 for tiles 88 wide leaves 4 pixels between them, so the row runs from x 55
        // to 695. Odd tiles hang 10 pixels lower.
        double x = 55 + i * 92, y = 24 + (i % 2) * 10;
        if (pattern[i] == 0) closedTile(cr, x, y, 88, false);
        else {
            // Every entry but 0 needs the opened tile first, as its number, flag or mine is drawn
            // on top. A positive entry is the number itself, -1 a flag and -2 a mine.
            openedTile(cr, x, y, 88);
            if (pattern[i] > 0) numberOn(cr, x, y, 88, pattern[i]);
            if (pattern[i] == -1) flag(cr, x + 46, y + 44, 88, false);
            if (pattern[i] == -2) mine(cr, x + 44, y + 44, 20, false);
        }
    }
    // Layered letters: a dark rim, a blue band, a white face.
    auto title = [&](const char* word, double size, double y) {
        // The word is drawn twice at the same spot. This first pass lays down the widest outline
        // and the shadow, and the second covers its middle.
        TextStyle rim;
        rim.family = kLatinBold;
        rim.size = size;
        rim.color = palette::ink;
        rim.outline = 13;
        rim.outlineColor = palette::ink;
        rim.shadowDy = 8;
        rim.shadowAlpha = 0.3;
        drawTextCentred(cr, word, rim, 370, y);
        // The copy keeps font and size, so both passes line up. Its outline of 6 leaves the edge
        // of the 13 wide one visible as the dark rim, and the zero offset keeps a second shadow
        // from dropping onto that rim.
        TextStyle face = rim;
        face.color = palette::white;
        face.outline = 6;
        face.outlineColor = palette::blue;
        face.shadowDy = 0;
        drawTextCentred(cr, word, face, 370, y);
    };
    title("MINE", 96, 174);
    title("SWEEPER", 80, 258);
    TextStyle sub;
    sub.family = kJapanese;
    sub.size = 34;
    sub.color = palette::blueDark;
    sub.outline = 4;
    sub.embolden = 0.8;
    sub.outlineColor = palette::white;
    drawTextCentred(cr, "マインスイーパー", sub, 370, 316);
    save(c, dir, "mine_title.png");
}

void ribbon(cairo_t* cr, int w, int h, Rgb body, Rgb rim) {
    // folded ends behind
    for (int side = 0; side < 2; ++side) {
        // Both ends share one outline, mirrored by dir. At w = 740 the left end spans x 0 to 90
        // and the right one 650 to 740; the plate drawn later starts at 44 and hides their inner
        // 46 pixels.
        double x0 = side == 0 ? 0 : w - 90, dir = side == 0 ? 1 : -1;
        double xe = side == 0 ? 0 : w;
        cairo_move_to(cr, xe, 40);
        cairo_line_to(cr, x0 + (side == 0 ? 90 : 0), 40);
        cairo_line_to(cr, x0 + (side == 0 ? 90 : 0), h - 16);
        cairo_line_to(cr, xe, h - 16);
        // The notch: halfway down, the outer edge turns 28 pixels inwards, to x 28 on the left and
        // w - 28 on the right.
        cairo_line_to(cr, xe + dir * 28, (40 + h - 16) / 2.0);
        cairo_close_path(cr);
        setColor(cr, darker(body, 0.3));
        cairo_fill(cr);
    }
    // The rim is a full plate under a smaller one. The face is inset by 8 on all four sides, and
    // its gradient runs over exactly its own height, 16 to h - 36.
    roundedRect(cr, 44, 8, w - 88, h - 36, 20);
    setColor(cr, rim);
    cairo_fill(cr);
    roundedRect(cr, 52, 16, w - 104, h - 52, 14);
    fillVertical(cr, 16, h - 36, lighter(body, 0.3), body);
    cairo_fill(cr);
}

void banners(const std::string& dir) {
    {
        Canvas c(740, 170);
        cairo_t* cr = c.cr();
        ribbon(cr, 740, 170, palette::gold, palette::goldDark);
        for (int i = 0; i < 2; ++i) {
            // star only leaves a path, so the colour and the fill have to follow it; mine in the
            // other banner paints itself. Both ornaments stand 100 pixels from their edge of the
            // canvas.
            star(cr, i == 0 ? 100 : 640, 71, 26, 11, 5);
            setColor(cr, palette::white);
            cairo_fill(cr);
        }
        TextStyle s;
        s.family = kLatinBold;
        s.size = 70;
        s.color = palette::white;
        s.outline = 6;
        s.outlineColor = palette::orangeDark;
        s.shadowDy = 4;
        drawTextCentred(cr, "STAGE CLEAR!", s, 370, 70, 450);
        save(c, dir, "sorvik_stageclear.png");
    }
    {
        Canvas c(740, 170);
        cairo_t* cr = c.cr();
        ribbon(cr, 740, 170, palette::red, palette::redDark);
        mine(cr, 110, 70, 18, true);
        mine(cr, 630, 70, 18, true);
        TextStyle s;
        s.family = kLatinBold;
        s.size = 74;
        s.color = palette::white;
        s.outline = 6;
        s.outlineColor = palette::redDark;
        s.shadowDy = 4;
        drawTextCentred(cr, "GAME OVER", s, 370, 70, 410);
        save(c, dir, "sorvik_gameover.png");
    }
}

void popupWindow(const std::string& dir) {
    Canvas c(720, 560);
    cairo_t* cr = c.cr();
    paperWindow(cr, 720, 560, palette::blueDark);
    // a ribbon of tiles along the top edge
    for (int i = 0; i < 7; ++i) {
        // Seven strips 70 wide at a step of 85 run from x 70 to 650, which leaves 70 free on
        // either side of the 720. The radius is half the height, so the ends are half circles.
        roundedRect(cr, 70 + i * 85, 34, 70, 14, 7);
        setColor(cr, i % 2 ? palette::skyTop : palette::gold, 0.8);
        cairo_fill(cr);
    }
    save(c, dir, "tovik_menu_window_b.png");
}

void darkPanel(cairo_t* cr, int w, int h, double radius) {
    // The plate ends 10 pixels above the canvas bottom, which leaves room for the drop of 6. The
    // inner radius is the outer one less 6, so radius must not be below 6.
    raisedPlate(cr, 4, 4, w - 8, h - 14,
                {.rim = palette::gold, .top = palette::nightLight, .bottom = palette::night, .radius = radius,
                 .border = 7, .innerRadius = radius - 6, .drop = 6, .shadowAlpha = 0.35, .faceAlpha = 0.96});
}

void recordPanels(const std::string& dir) {
    {
        Canvas c(790, 200);
        darkPanel(c.cr(), 790, 200, 30);
        save(c, dir, "record1.png");
    }
    {
        Canvas c(690, 890);
        darkPanel(c.cr(), 690, 890, 34);
        save(c, dir, "record2.png");
    }
}

}  // namespace

// Every call draws on canvases of its own, so their order is free. The file names they save under
// also stand in assets::imageNames and have to change together with it.
void drawScreenArt(const std::string& dir) {
    logo(dir);
    menuBackground(dir);
    playBackground(dir);
    titlePicture(dir);
    banners(dir);
    popupWindow(dir);
    recordPanels(dir);
}

}  // namespace art
