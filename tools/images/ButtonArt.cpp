// Every button: the mode buttons of the title menu, the play-screen bars, the result and popup
// buttons, arrows and the share button. Each carries its word.
#include <cmath>

#include "images/Art.h"

using namespace draw;

namespace art {

namespace {

// The word is drawn by glossyButton itself, unlike barButton, which passes an empty label and sets
// its own. The third look value follows the height, so 124 gives 37.2 and 100 gives 30, and low
// and tall pills keep the same proportions.
void pill(const std::string& dir, const std::string& name, int w, int h, Rgb body, Rgb rim,
          const std::string& label, double textSize) {
    Canvas c(w, h);
    // ButtonLook is filled by position. Body and rim are both Rgb, so swapping them still compiles
    // and only shows in the picture.
    ButtonLook look{body, rim, h * 0.3, textSize};
    glossyButton(c.cr(), w, h, look, label);
    save(c, dir, name);
}

// Returned by value, so a caller can alter its copy: the hint button takes size 38 and then
// replaces the family and outline without touching the other buttons.
TextStyle smallWord(double size = 19) {
    TextStyle s;
    s.family = kLatinCondensedBold;
    s.size = size;
    s.color = palette::white;
    s.outline = 2.5;
    s.outlineColor = palette::ink;
    return s;
}

// A round icon with a word under it (title menu bottom row), 120 x 120.
template <typename DrawIcon>
void roundIcon(const std::string& dir, const std::string& name, Rgb body, Rgb rim, const std::string& word,
               DrawIcon icon) {
    // Plate, icon and word are stacked in this order. The word comes last because, at y 104, it
    // sits low on the picture and must not be covered.
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    iconPlate(cr, 60, 54, 50, body, rim);
    // There is no translate or save around this call. The icon must use the coordinates of the 120
    // x 120 canvas, and any line width or cap it sets stays on the context.
    icon(cr);
    drawTextCentred(cr, word, smallWord(), 60, 104, 116);
    save(c, dir, name);
}

// The cone spans y 28 to 74, so its middle is 51; the waves and the cross both use that height.
// All numbers assume roundIcon's 120 x 120 canvas.
void speaker(cairo_t* cr, bool on) {
    setColor(cr, palette::white);
    cairo_move_to(cr, 36, 42);
    cairo_line_to(cr, 48, 42);
    cairo_line_to(cr, 64, 28);
    cairo_line_to(cr, 64, 74);
    cairo_line_to(cr, 48, 60);
    cairo_line_to(cr, 36, 60);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        // The angles are radians around the rightward axis, about 52 degrees up and down. Each
        // wave is stroked alone because cairo_arc joins a new arc to the current point with a
        // line, which would link the two waves if they shared a path.
        cairo_arc(cr, 64, 51, 12, -0.9, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, 64, 51, 21, -0.9, 0.9);
        cairo_stroke(cr);
    } else {
        // Two separate diagonals crossing at (80, 51). The second move_to lifts the pen so that
        // one stroke paints both, with the round caps set above.
        setColor(cr, palette::red);
        cairo_set_line_width(cr, 6);
        cairo_move_to(cr, 72, 40);
        cairo_line_to(cr, 88, 62);
        cairo_move_to(cr, 88, 40);
        cairo_line_to(cr, 72, 62);
        cairo_stroke(cr);
    }
}

// The four mode buttons share one size and text size, so they line up when stacked; only colours
// and words differ.
void titleMenuButtons(const std::string& dir) {
    pill(dir, "mine_button_easy.png", 340, 124, palette::green, palette::greenDark, "EASY", 54);
    pill(dir, "mine_button_normal.png", 340, 124, palette::blue, palette::blueDark, "NORMAL", 54);
    pill(dir, "mine_button_hard.png", 340, 124, palette::orange, palette::orangeDark, "HARD", 54);
    pill(dir, "mine_button_crazy.png", 340, 124, palette::purple, palette::purpleDark, "CRAZY", 54);
    pill(dir, "mine_button_record.png", 520, 112, palette::gold, palette::goldDark, "RECORD", 50);

    roundIcon(dir, "howto.png", palette::teal, palette::tealDark, "HOW TO", [](cairo_t* cr) {
        TextStyle q;
        q.family = kLatinBold;
        q.size = 60;
        q.color = palette::white;
        q.shadowDy = 2;
        drawTextCentred(cr, "?", q, 60, 52);
    });
    roundIcon(dir, "recommend.png", palette::red, palette::redDark, "RECOMMEND", [](cairo_t* cr) {
        star(cr, 60, 54, 30, 13, 5);
        fillAndOutline(cr, palette::gold, palette::goldDark, 3);
    });
    // Both states draw the cone at the same coordinates, so exchanging one picture for the other
    // moves nothing but the waves or the cross.
    roundIcon(dir, "sound_on.png", palette::blue, palette::blueDark, "SOUND ON", [](cairo_t* cr) { speaker(cr, true); });
    roundIcon(dir, "sound_off.png", palette::grey, palette::greyDark, "SOUND OFF", [](cairo_t* cr) { speaker(cr, false); });
}

// A finger pressing at (x, y), drawn at `scale` of the how-to size.
void pointingHand(cairo_t* cr, double x, double y, double scale) {
    // The save and restore keep the shift, scale and turn below from reaching whatever the caller
    // draws next.
    cairo_save(cr);
    // Moving first makes (x, y) the origin, so scaling and turning both pivot on the fingertip and
    // it stays where the caller asked.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Cairo scales line widths too: at 0.34 this 7 becomes about 2.4 pixels, and the ring's radius
    // of 24 about 8.2.
    cairo_set_line_width(cr, 7);
    cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
    setColor(cr, palette::white, 0.8);
    cairo_stroke(cr);
    // A negative angle turns anticlockwise on screen, about 26 degrees here. The hand extends
    // downwards from the tip, so it ends up leaning to the lower right: (0, 80) lands near (35,
    // 72).
    cairo_rotate(cr, -0.45);
    roundedRect(cr, -13, 0, 26, 80, 13);
    // Finger and palm form one path and overlap from y 50 to 80, so no gap opens between them.
    roundedRect(cr, -22, 50, 62, 80, 24);
    fillAndOutline(cr, palette::white, palette::ink, 8);
    cairo_restore(cr);
}

// Bottom bar of the play screen: square-ish plates with an icon and a word.
template <typename DrawIcon>
void barButton(const std::string& dir, const std::string& name, int w, int h, Rgb body, Rgb rim,
               const std::string& word, DrawIcon icon) {
    // The how-to's page4 repeats this layout by hand for its flag button: 250 x 124, look values
    // 26 and 0, flag at (129, 44), word at (125, 92). Change the numbers here and that
    // illustration no longer matches the real button.
    Canvas c(w, h);
    ButtonLook look{body, rim, 26, 0};
    glossyButton(c.cr(), w, h, look, "");
    // The size is handed on because the bar plates are 150 or 250 wide; icons centre themselves on
    // w / 2 instead of a fixed x.
    icon(c.cr(), w, h);
    drawTextCentred(c.cr(), word, smallWord(22), w / 2.0, h - 32, w - 20);
    save(c, dir, name);
}

// (cx, cy) is the middle of the whole glyph, not of the lens. The lens centre is 4 up and left
// with radius 17, reaching cx - 21, while the handle ends at cx + 21, so the shape balances around
// cx.
void magnifier(cairo_t* cr, double cx, double cy, bool plus) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, palette::white);
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, cx - 4, cy - 4, 17, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 9);
    // The handle starts 13 right of and 13 below the lens centre, about 18.4 away, just outside
    // the radius of 17. The two line widths close that small gap.
    cairo_move_to(cr, cx + 9, cy + 9);
    cairo_line_to(cr, cx + 21, cy + 21);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    // The bar runs 9 to each side of the lens centre at cx - 4. The plus adds an upright of equal
    // length to the same path, and the stroke after the branch paints either form.
    cairo_move_to(cr, cx - 13, cy - 4);
    cairo_line_to(cr, cx + 5, cy - 4);
    if (plus) {
        cairo_move_to(cr, cx - 4, cy - 13);
        cairo_line_to(cr, cx - 4, cy + 5);
    }
    cairo_stroke(cr);
}

void playBarButtons(const std::string& dir) {
    // The zoom toggle shows what a tap does next: shrink to the whole board, or back to full size.
    barButton(dir, "screen_small.png", 150, 124, palette::teal, palette::tealDark, "ALL",
              [](cairo_t* cr, int w, int) { magnifier(cr, w / 2.0, 42, false); });
    barButton(dir, "screen_default.png", 150, 124, palette::teal, palette::tealDark, "ZOOM",
              [](cairo_t* cr, int w, int) { magnifier(cr, w / 2.0, 42, true); });
    // Open/flag toggle: lit red in flag mode, grey with the open hand in open mode.
    barButton(dir, "flag_on_red.png", 250, 124, palette::red, palette::redDark, "FLAG MODE",
              [](cairo_t* cr, int w, int) { flag(cr, w / 2.0 + 4, 44, 64, true); });
    barButton(dir, "flag_off.png", 250, 124, palette::grey, palette::greyDark, "OPEN MODE",
              [](cairo_t* cr, int w, int) {
                  // With w = 250 the tile covers x 87 to 137 and y 12 to 62. The fingertip at
                  // (127, 36) therefore lands on it, right of its middle, and the hand is drawn
                  // second so it lies on top.
                  closedTile(cr, w / 2.0 - 38, 12, 50, true);
                  pointingHand(cr, w / 2.0 + 2, 36, 0.34);
              });
    barButton(dir, "pause.png", 150, 124, palette::inkSoft, palette::ink, "PAUSE",
              [](cairo_t* cr, int w, int) {
                  setColor(cr, palette::white);
                  // For w = 150 the bars cover x 58 to 70 and 80 to 92, leaving a gap of 10
                  // centred on 75. One fill paints both.
                  roundedRect(cr, w / 2.0 - 17, 24, 12, 38, 4);
                  roundedRect(cr, w / 2.0 + 5, 24, 12, 38, 4);
                  cairo_fill(cr);
              });
    {
        // Hint: a lit bulb and the word, at the top of the play screen.
        Canvas c(200, 100);
        cairo_t* cr = c.cr();
        // Built by hand because barButton stacks icon over word, while here they stand side by
        // side. The empty label leaves the word to the text call below.
        ButtonLook look{palette::gold, palette::goldDark, 30, 40, palette::white};
        glossyButton(cr, 200, 100, look, "");
        // Every bulb coordinate hangs on this point, so the bulb moves as one; the word's centre
        // at x 124 has to be moved separately.
        double bx = 48, by = 44;
        // The arc runs clockwise on screen from 144 to 396 degrees and leaves a 108 degree opening
        // at the bottom. It ends on the right, so the neck must go to bx + 8 first and then bx -
        // 8; the other order would cross the sides.
        cairo_arc(cr, bx, by - 4, 18, M_PI * 0.8, M_PI * 2.2);
        cairo_line_to(cr, bx + 8, by + 18);
        cairo_line_to(cr, bx - 8, by + 18);
        cairo_close_path(cr);
        fillAndOutline(cr, palette::white, palette::goldDark, 3);
        roundedRect(cr, bx - 8, by + 19, 16, 8, 2);
        setColor(cr, palette::ink);
        cairo_fill(cr);
        TextStyle word = smallWord(38);
        word.family = kLatinBold;
        word.outline = 3;
        word.outlineColor = palette::goldDark;
        drawTextCentred(cr, "HINT", word, 124, 44);
        save(c, dir, "hint.png");
    }
}

void arrow(const std::string& dir, const std::string& name, bool right) {
    Canvas c(72, 150);
    cairo_t* cr = c.cr();
    // The plate ends at y 138 of 150, which leaves room below for the drop and its shadow.
    raisedPlate(cr, 4, 4, 64, 134,
                {.rim = palette::blueDark, .top = lighter(palette::blue, 0.3), .bottom = palette::blue, .radius = 22,
                 .border = 5, .innerRadius = 18, .drop = 4, .shadowAlpha = 0.3});
    // The height 71 is the plate's middle (4 + 134 / 2), not the canvas's. The sign d mirrors the
    // chevron around cx: the tip is at x 51 for right and 21 for left.
    double cx = 36, cy = 71, d = right ? 1 : -1;
    cairo_move_to(cr, cx - 11 * d, cy - 26);
    cairo_line_to(cr, cx + 15 * d, cy);
    cairo_line_to(cr, cx - 11 * d, cy + 26);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::white);
    cairo_stroke(cr);
    save(c, dir, name);
}

void shareButtons(const std::string& dir) {
    {
        // Share: three linked dots on a sky-blue plate.
        Canvas c(120, 120);
        cairo_t* cr = c.cr();
        iconPlate(cr, 60, 57, 54, palette::skyTop, palette::blueDark);
        // The first point is the hub. Both links start from it, and none joins the other two dots.
        double ax = 44, ay = 57, bx = 76, by = 38, dx = 76, dy = 76;
        cairo_set_line_width(cr, 6);
        setColor(cr, palette::white);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, dx, dy);
        cairo_stroke(cr);
        // Dots are painted after the links so they cover the line ends. Filling inside the loop
        // empties the path each time; otherwise the arcs would be connected by lines.
        for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
            cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        save(c, dir, "twitter120.png");
    }
    {
        // Speech balloon with its tail at the lower left, towards the share button.
        Canvas c(260, 96);
        cairo_t* cr = c.cr();
        // Body and tail share one path, so the outline also runs where the tail crosses the body.
        // The second white rectangle, inset by 2, paints over those inner lines and leaves the
        // outer edge standing.
        roundedRect(cr, 18, 4, 236, 64, 30);
        cairo_move_to(cr, 30, 52);
        cairo_line_to(cr, 8, 90);
        cairo_line_to(cr, 64, 62);
        cairo_close_path(cr);
        fillAndOutline(cr, palette::white, palette::blueDark, 4);
        roundedRect(cr, 20, 6, 232, 60, 28);
        setColor(cr, palette::white);
        cairo_fill(cr);
        TextStyle s;
        s.family = kLatinBold;
        s.size = 34;
        s.color = palette::blueDark;
        // (136, 36) is the middle of the balloon's body; the tail is not counted.
        drawTextCentred(cr, "SHARE!", s, 136, 36);
        save(c, dir, "twitter_fukidashi.png");
    }
}

}  // namespace

// Each call makes its own canvas and writes its own files, so the order is free. Two calls with
// the same file name would target the same picture.
void drawButtonArt(const std::string& dir) {
    titleMenuButtons(dir);
    playBarButtons(dir);
    pill(dir, "nextstage.png", 540, 130, palette::green, palette::greenDark, "NEXT STAGE", 52);
    pill(dir, "backtitle.png", 540, 130, palette::blue, palette::blueDark, "BACK TO TITLE", 48);
    pill(dir, "pause_button_game.png", 560, 140, palette::green, palette::greenDark, "BACK TO GAME", 50);
    pill(dir, "pause_button_title.png", 560, 140, palette::orange, palette::orangeDark, "QUIT TO TITLE", 48);
    pill(dir, "mine_yes.png", 240, 110, palette::green, palette::greenDark, "YES", 48);
    pill(dir, "mine_no.png", 240, 110, palette::grey, palette::greyDark, "NO", 48);
    pill(dir, "return.png", 210, 100, palette::inkSoft, palette::ink, "BACK", 40);
    arrow(dir, "tovik_menu_left.png", false);
    arrow(dir, "tovik_menu_right.png", true);
    shareButtons(dir);
}

}  // namespace art
