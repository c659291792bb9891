// make_contact_sheet <assetdir> <out.png>: every image asset on one sheet, each with its name,
// on a checkerboard so transparent parts show. Font pages are left out (they are not art).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "draw/Canvas.h"
#include "draw/Fonts.h"
#include "engine/base/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "kit/JsonFile.h"
#include "kit/TextSources.h"

namespace fs = std::filesystem;
using namespace draw;

namespace {

// Asks each .fnt file which page images it uses. A font that can't be read or parsed is passed
// over, so its pages stay in the listing and appear among the art.
std::set<std::string> fontPages(const fs::path& dir) {
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".fnt") continue;
        auto text = assets::readWholeFile(entry.path().string());
        if (!text) continue;
        if (auto font = ember::parseBitmapFont(*text))
            for (const auto& page : font->pageFiles) pages.insert(page);
    }
    return pages;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double square = 10;
    for (double yy = 0; yy < h; yy += square)
        for (double xx = 0; xx < w; xx += square) {
            // Column plus row number, taken modulo 2, alternates the shade in both directions.
            bool dark = (static_cast<int>(xx / square) + static_cast<int>(yy / square)) % 2;
            cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
            // Squares at the right and bottom are cut to the area, so a size that is no multiple
            // of 10 does not spill over.
            cairo_rectangle(cr, x + xx, y + yy, std::min(square, w - xx), std::min(square, h - yy));
            cairo_fill(cr);
        }
}

// Draws `text` with the bitmap font the way a label would: pen at x, line top at y.
void drawWithBitmapFont(cairo_t* cr, const fs::path& dir, const ember::BitmapFont& font, const std::string& text,
                        double x, double y) {
    // One surface per page, in the font's order, because a glyph names its page by index into this
    // list. They are loaded anew on each call and released at the end.
    std::vector<cairo_surface_t*> pages;
    for (const auto& page : font.pageFiles) pages.push_back(cairo_image_surface_create_from_png((dir / page).string().c_str()));
    for (char32_t c : ember::decodeUtf8(text)) {
        auto it = font.glyphs.find(c);
        if (it == font.glyphs.end()) {
            cairo_set_source_rgb(cr, 1, 0, 1);  // a missing glyph shows as a magenta box
            cairo_rectangle(cr, x, y, font.lineHeight / 2.0, font.lineHeight);
            cairo_fill(cr);
            x += font.lineHeight / 2.0;
            continue;
        }
        const auto& g = it->second;
        // A glyph without width, such as a space may be, paints nothing but still moves the pen.
        // The page index is checked before it is used on the list.
        if (g.width > 0 && g.page >= 0 && static_cast<size_t>(g.page) < pages.size()) {
            cairo_save(cr);
            cairo_rectangle(cr, x + g.xoffset, y + g.yoffset, g.width, g.height);
            cairo_clip(cr);
            // Shifts the whole page so that the glyph's corner (g.x, g.y) lands at the pen plus
            // its offsets: with g.x 100 and a target of 350, the page starts at x 250. The clip
            // hides the neighbouring glyphs.
            cairo_set_source_surface(cr, pages[g.page], x + g.xoffset - g.x, y + g.yoffset - g.y);
            cairo_paint(cr);
            // Clips can only shrink, so without this restore the next glyph would be cut to the
            // present one's box.
            cairo_restore(cr);
        }
        x += g.xadvance;
    }
    for (auto* p : pages) cairo_surface_destroy(p);
}

// One strip per font: its name, then sample texts on a light and on a dark ground.
int fontSamples(cairo_t* cr, const fs::path& dir, int top, int width, bool draw) {
    // Runs twice with the same top-to-bottom steps: first with draw false to learn the height,
    // when cr may be null, then to paint. Any change to the spacing must stay outside the draw
    // branch, or the measured height no longer fits.
    const auto texts = assets::textsByFont(dir.string());
    int y = top;
    for (const auto& [name, shown] : texts) {
        auto bytes = assets::readWholeFile((dir / name).string());
        auto font = bytes ? ember::parseBitmapFont(*bytes) : nullptr;
        if (!font) continue;
        std::string sample;
        for (const auto& s : shown) {
            // Counts characters, not bytes, so Japanese text is measured fairly. The test comes
            // before adding, and whole texts are added, so a sample can run well past 24.
            if (ember::decodeUtf8(sample).size() > 24) break;
            sample += s.text + " ";
        }
        // Leaves 8 above and below the line. A line height of 40 gives strips of 56, and the pair
        // with its gap takes 118.
        const int strip = font->lineHeight + 16;
        if (draw) {
            TextStyle caption;
            caption.family = kMixed;
            caption.size = 16;
            caption.color = palette::ink;
            drawTextCentred(cr, name, caption, 170, y + strip, 330);
            cairo_set_source_rgb(cr, 0.85, 0.88, 0.92);
            cairo_rectangle(cr, 340, y, width - 350, strip);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.15, 0.2, 0.32);
            cairo_rectangle(cr, 340, y + strip, width - 350, strip);
            cairo_fill(cr);
            drawWithBitmapFont(cr, dir, *font, sample, 350, y + 8);
            drawWithBitmapFont(cr, dir, *font, sample, 350, y + strip + 8);
        }
        y += 2 * strip + 6;
    }
    return y - top;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_contact_sheet <assetdir> <out.png>\n");
        return 2;
    }
    // Comes before any text is drawn, as the captions rely on these fonts.
    installFontSet();
    const fs::path dir = argv[1];
    const auto skip = fontPages(dir);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && !skip.count(name)) names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the sheet's layout the same from run to run.
    std::sort(names.begin(), names.end());

    const int columns = 8, cell = 210, label = 30, margin = 12;
    // Rounds up: 17 names need 3 rows, 16 need 2, and an empty folder gives 0.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    const int sheetWidth = columns * cell + 2 * margin;
    const int imagesHeight = rows * (cell + label) + 2 * margin;
    // Measured beforehand because the canvas needs its full height when it is created.
    const int fontsHeight = fontSamples(nullptr, dir, 0, sheetWidth, false);
    Canvas sheet(sheetWidth, imagesHeight + fontsHeight + margin);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_paint(cr);
    TextStyle caption;
    caption.family = kMixed;
    caption.size = 14;
    caption.color = palette::ink;
    for (size_t i = 0; i < names.size(); ++i) {
        // Remainder and whole division give column and row: image 10 goes to column 2, row 1, at
        // (432, 252).
        double x = margin + (i % columns) * cell, y = margin + (i / columns) * (cell + label);
        checkerboard(cr, x + 5, y + 5, cell - 10, cell - 10);
        cairo_surface_t* image = cairo_image_surface_create_from_png((dir / names[i]).string().c_str());
        // An image that fails to load leaves just its checkerboard, without a caption. Cairo
        // returns a surface object even then, so the destroy below applies to both cases.
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
            // Large images shrink to fit 196 x 196 and small ones are never enlarged. A picture of
            // 810 x 1438 is limited by its height: scale 0.136, about 110 x 196.
            double scale = std::min(1.0, std::min((cell - 14) / w, (cell - 14) / h));
            cairo_save(cr);
            // Centres with the scaled size, since this shift happens before the scale takes
            // effect.
            cairo_translate(cr, x + cell / 2.0 - w * scale / 2, y + cell / 2.0 - h * scale / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            char size[32];
            std::snprintf(size, sizeof size, " %dx%d", static_cast<int>(w), static_cast<int>(h));
            drawTextCentred(cr, names[i] + size, caption, x + cell / 2.0, y + cell + label / 2.0 - 4, cell - 6);
        }
        cairo_surface_destroy(image);
    }
    // Must receive the same width as the measuring call and start where the image rows end.
    fontSamples(cr, dir, imagesHeight, sheetWidth, true);
    sheet.save(argv[2]);
    return 0;
}
