// The five how-to illustrations, once with English and once with Japanese captions (the how-to
// screen picks them by the game's language). Each lies on the record panel (same size, same
// place); pages 1-4 keep the lower part free for their three text lines, page 5 has no text and
// uses the whole panel.
#include <cmath>

#include "images/Art.h"
#include "rules/HowToPages.h"

using namespace draw;

namespace art {

namespace {

constexpr int kW = 690, kH = 890;
constexpr double kTile = 96;
// Pages 1-4: the bottom of the light card. The page's first text line (placed by the how-to
// screen, with its top 710 - 2.5 x the line height below the picture's top: 575 for the 54-unit
// Japanese lines) must start below it.
constexpr double kTextCardBottom = 560;

void card(cairo_t* cr, double y0, double y1) {
    roundedRect(cr, 40, y0, kW - 80, y1 - y0, 26);
    fillVertical(cr, y0, y1, palette::skyBottom, lighter(palette::skyTop, 0.5));
    cairo_fill(cr);
}

// A pointing finger whose tip is at (x, y), with a tap ripple.
void tapHand(cairo_t* cr, double x, double y) {
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, x, y, 22 + i * 16, 0, 2 * M_PI);
        setColor(cr, palette::white, 0.9 - i * 0.35);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.45);
    roundedRect(cr, -13, 0, 26, 80, 13);      // finger
    roundedRect(cr, -22, 50, 62, 80, 24);     // hand
    fillAndOutline(cr, palette::white, palette::ink, 5);
    cairo_restore(cr);
}

// The texts drawn into the pictures, per language.
struct Captions {
    bool japanese;
    const char* family;
    const char* tapToOpen;
    const char* gameOver;
    const char* minesAround;
    const char* flagTheMines;
    const char* openEverySafePanel;
    const char* stageClear;
};
const Captions kEnglishCaptions{false, kLatinBold, "TAP TO OPEN", "BOOM!  GAME OVER", "2 MINES IN THE 8 AROUND",
                                "FLAG THE MINES", "OPEN EVERY SAFE PANEL", "STAGE CLEAR!"};
const Captions kJapaneseCaptions{true, kJapanese, "タップで開く", "ドカン！ゲームオーバー", "まわり8マスに地雷が2個",
                                 "地雷に旗を立てよう", "安全なパネルをすべて開こう", "ステージクリア！"};

void savePage(Canvas& c, const std::string& dir, int page, const Captions& text) {
    save(c, dir, howto::imageName(page, text.japanese));
}

void caption(cairo_t* cr, const std::string& line, double cx, double cy, Rgb color, const Captions& text) {
    TextStyle s;
    s.family = text.family;
    s.size = 40;
    s.color = palette::white;
    s.outline = 5;
    s.outlineColor = color;
    drawTextCentred(cr, line, s, cx, cy, kW - 120);
}

void page1(const std::string& dir, const Captions& text) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    card(cr, 40, kTextCardBottom);
    // a 4 x 3 board: the opened corner shows numbers, the finger taps a closed panel
    const int cells[3][4] = {{0, 0, 0, 0}, {1, 2, 0, 0}, {-1, 1, 0, 0}};
    double bx = (kW - 4 * kTile) / 2, by = 110;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) {
            double x = bx + col * kTile, y = by + r * kTile;
            int v = cells[r][col];
            if (v == 0) closedTile(cr, x, y, kTile, false);
            else {
                openedTile(cr, x, y, kTile);
                if (v > 0) numberOn(cr, x, y, kTile, v);
            }
        }
    tapHand(cr, bx + 2.5 * kTile, by + 1.5 * kTile);
    caption(cr, text.tapToOpen, kW / 2.0, 520, palette::blueDark, text);
    savePage(c, dir, 1, text);
}

void page2(const std::string& dir, const Captions& text) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    card(cr, 40, kTextCardBottom);
    double cx = kW / 2.0, cy = 260;
    // burst behind the mine
    star(cr, cx, cy, 170, 95, 12);
    setColor(cr, palette::gold);
    cairo_fill(cr);
    star(cr, cx, cy, 120, 70, 12, 0.2);
    setColor(cr, palette::orange);
    cairo_fill(cr);
    openedTile(cr, cx - 60, cy - 60, 120, palette::red);
    mine(cr, cx, cy, 30, false);
    closedTile(cr, cx - 230, cy - 10, 90, false);
    closedTile(cr, cx + 140, cy - 10, 90, false);
    caption(cr, text.gameOver, cx, 520, palette::redDark, text);
    savePage(c, dir, 2, text);
}

void page3(const std::string& dir, const Captions& text) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    card(cr, 40, kTextCardBottom);
    // the 3 x 3 block around a "2": two of its eight neighbours hold mines
    double t = 110, bx = (kW - 3 * t) / 2, by = 90;
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            double x = bx + col * t, y = by + r * t;
            bool centre = r == 1 && col == 1;
            bool mined = (r == 0 && col == 0) || (r == 1 && col == 2);
            openedTile(cr, x, y, t, centre ? palette::opened : lighter(palette::skyTop, 0.6));
            if (centre) numberOn(cr, x, y, t, 2);
            if (mined) mine(cr, x + t / 2, y + t / 2, 24, false);
        }
    // ring around the eight neighbours
    cairo_set_line_width(cr, 7);
    roundedRect(cr, bx - 8, by - 8, 3 * t + 16, 3 * t + 16, 20);
    setColor(cr, palette::red);
    cairo_stroke(cr);
    caption(cr, text.minesAround, kW / 2.0, 520, palette::greenDark, text);
    savePage(c, dir, 3, text);
}

void page4(const std::string& dir, const Captions& text) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    card(cr, 40, kTextCardBottom);
    // the flag-mode button, an arrow, and a flagged panel in a row of closed ones
    {
        cairo_save(cr);
        cairo_translate(cr, 70, 110);
        ButtonLook look{palette::red, palette::redDark, 26, 0};
        glossyButton(cr, 250, 124, look, "");
        flag(cr, 129, 44, 64, true);
        TextStyle s;
        s.family = kLatinCondensedBold;
        s.size = 22;
        s.color = palette::white;
        s.outline = 2.5;
        s.outlineColor = palette::ink;
        drawTextCentred(cr, "FLAG MODE", s, 125, 92);
        cairo_restore(cr);
    }
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, palette::ink);
    cairo_move_to(cr, 350, 172);
    cairo_line_to(cr, 440, 172);
    cairo_move_to(cr, 418, 150);
    cairo_line_to(cr, 442, 172);
    cairo_line_to(cr, 418, 194);
    cairo_stroke(cr);
    closedTile(cr, 470, 118, 110, false);
    flag(cr, 527, 173, 110, false);
    for (int i = 0; i < 4; ++i) {
        double x = 120 + i * kTile, y = 300;
        closedTile(cr, x, y, kTile, false);
        if (i == 2) flag(cr, x + kTile / 2 + 2, y + kTile / 2, kTile, false);
    }
    caption(cr, text.flagTheMines, kW / 2.0, 520, palette::redDark, text);
    savePage(c, dir, 4, text);
}

void page5(const std::string& dir, const Captions& text) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    card(cr, 40, 850);
    // a cleared 5 x 5 board: every safe panel open, the mines flagged
    const int board[5][5] = {{1, 1, 1, 0, 0}, {1, -1, 1, 0, 0}, {1, 1, 2, 1, 1}, {0, 0, 1, -1, 1}, {0, 0, 1, 1, 1}};
    double t = 92, bx = (kW - 5 * t) / 2, by = 250;
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 5; ++col) {
            double x = bx + col * t, y = by + r * t;
            int v = board[r][col];
            if (v < 0) {
                closedTile(cr, x, y, t, false);
                flag(cr, x + t / 2 + 2, y + t / 2, t, false);
            } else {
                openedTile(cr, x, y, t);
                if (v > 0) numberOn(cr, x, y, t, v);
            }
        }
    TextStyle s;
    s.family = text.family;
    s.size = 64;
    s.color = palette::white;
    s.outline = 7;
    s.outlineColor = palette::orangeDark;
    s.shadowDy = 4;
    drawTextCentred(cr, text.openEverySafePanel, s, kW / 2.0, 120, kW - 110);
    drawTextCentred(cr, text.stageClear, s, kW / 2.0, 780, kW - 140);
    for (auto [x, y] : {std::pair{110.0, 190.0}, std::pair{580.0, 200.0}, std::pair{120.0, 720.0}, std::pair{570.0, 710.0}}) {
        star(cr, x, y, 26, 11, 5);
        setColor(cr, palette::gold);
        cairo_fill(cr);
    }
    savePage(c, dir, 5, text);
}

}  // namespace

void drawHowToArt(const std::string& dir) {
    for (const Captions* text : {&kEnglishCaptions, &kJapaneseCaptions}) {
        page1(dir, *text);
        page2(dir, *text);
        page3(dir, *text);
        page4(dir, *text);
        page5(dir, *text);
    }
}

}  // namespace art
