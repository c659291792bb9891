// The application's icon for desktops (the window's icon and the installed desktop entry's): four
// panels of the board on one plate, few and large enough to read at 48 pixels as well as at 256.
// Drawn once a size the desktop's icon theme asks for, "app_icon_<size>.png".
#include "images/Art.h"

using namespace draw;

namespace art {

namespace {
constexpr double kDrawnAt = 256;  // the coordinates below

void icon(const std::string& dir, int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_scale(cr, size / kDrawnAt, size / kDrawnAt);
    // The plate: the board's dark frame, rounded as desktop icons are.
    roundedRect(cr, 8, 8, 240, 240, 44);
    setColor(cr, darker(palette::tileDark, 0.45));
    cairo_fill(cr);
    // A closed panel, an opened 1, the mine that was hit and a flagged panel.
    closedTile(cr, 22, 22, 106, true);
    openedTile(cr, 128, 22, 106);
    numberOn(cr, 128, 22, 106, 1);
    openedTile(cr, 22, 128, 106, palette::red);
    mine(cr, 75, 181, 27, true);
    closedTile(cr, 128, 128, 106, true);
    flag(cr, 183, 181, 106, true);
    save(c, dir, "app_icon_" + std::to_string(size) + ".png");
}
}  // namespace

void drawIconArt(const std::string& dir) {
    for (int size : {48, 64, 128, 256}) icon(dir, size);
}

}  // namespace art
