// make_images <assetdir>: draws every image of the game.
#include <cstdio>

#include "draw/Fonts.h"
#include "images/Art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_images <assetdir>\n");
        return 2;
    }
    // The font set goes in before the first draw call, so that it is in place for any text the
    // images contain.
    draw::installFontSet();
    const std::string dir = argv[1];
    art::drawBoardArt(dir);
    art::drawButtonArt(dir);
    art::drawScreenArt(dir);
    art::drawHowToArt(dir);
    art::drawReviewArt(dir);
    art::drawIconArt(dir);
    return 0;
}
