// The image makers, one per group of screens; each writes its PNGs into the asset directory.
#pragma once
#include <string>

#include "draw/Canvas.h"
#include "draw/Fonts.h"
#include "draw/Shapes.h"

namespace art {

void drawBoardArt(const std::string& dir);
void drawButtonArt(const std::string& dir);
void drawScreenArt(const std::string& dir);
void drawHowToArt(const std::string& dir);
void drawReviewArt(const std::string& dir);
void drawIconArt(const std::string& dir);

// The popup windows: a paper face in a coloured rim, the rim's box at (10, 10) and 20 narrower
// than the image, 28 shorter to leave room for the shadow.
inline void paperWindow(cairo_t* cr, double imageW, double imageH, draw::Rgb rim) {
    draw::raisedPlate(cr, 10, 10, imageW - 20, imageH - 28,
                      {.rim = rim, .top = draw::palette::white, .bottom = draw::palette::paper, .radius = 40,
                       .border = 10, .innerRadius = 32, .drop = 8, .shadowAlpha = 0.4});
}

inline void save(const draw::Canvas& canvas, const std::string& dir, const std::string& name) {
    canvas.save(dir + "/" + name);
}

}  // namespace art
