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

inline void save(const draw::Canvas& canvas, const std::string& dir, const std::string& name) {
    canvas.save(dir + "/" + name);
}

}  // namespace art
