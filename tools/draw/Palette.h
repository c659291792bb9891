// The one palette every image of the game is drawn from.
#pragma once

namespace draw {

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

namespace palette {
// Ink and surfaces
constexpr Rgb ink = rgb(31, 41, 64);          // outlines, dark text
constexpr Rgb inkSoft = rgb(72, 86, 115);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb paper = rgb(250, 246, 236);     // popup window, cards
constexpr Rgb paperShade = rgb(226, 219, 202);
// Sky (backgrounds)
constexpr Rgb skyTop = rgb(126, 198, 240);
constexpr Rgb skyBottom = rgb(226, 244, 252);
constexpr Rgb night = rgb(24, 36, 66);        // play-screen background, record panels
constexpr Rgb nightLight = rgb(44, 64, 110);
// Board
constexpr Rgb tile = rgb(92, 140, 206);       // closed panel
constexpr Rgb tileLight = rgb(150, 192, 242);
constexpr Rgb tileDark = rgb(52, 88, 150);
constexpr Rgb opened = rgb(240, 236, 226);    // opened panel
constexpr Rgb openedEdge = rgb(204, 196, 180);
// Accents
constexpr Rgb red = rgb(226, 62, 52);
constexpr Rgb redDark = rgb(160, 30, 30);
constexpr Rgb gold = rgb(252, 196, 52);
constexpr Rgb goldDark = rgb(204, 138, 18);
constexpr Rgb green = rgb(74, 184, 96);
constexpr Rgb greenDark = rgb(38, 128, 62);
constexpr Rgb blue = rgb(58, 130, 230);
constexpr Rgb blueDark = rgb(30, 80, 170);
constexpr Rgb orange = rgb(246, 140, 40);
constexpr Rgb orangeDark = rgb(190, 90, 20);
constexpr Rgb purple = rgb(160, 70, 200);
constexpr Rgb purpleDark = rgb(100, 30, 140);
constexpr Rgb teal = rgb(32, 170, 170);
constexpr Rgb tealDark = rgb(16, 110, 118);
constexpr Rgb grey = rgb(140, 150, 165);
constexpr Rgb greyDark = rgb(90, 98, 112);
// Classic mine-count colours for 1..8
constexpr Rgb number[9] = {rgb(0, 0, 0),       rgb(25, 70, 230),  rgb(30, 140, 40),
                           rgb(220, 30, 30),   rgb(20, 30, 130),  rgb(130, 20, 30),
                           rgb(0, 140, 140),   rgb(20, 20, 20),   rgb(120, 120, 120)};
}  // namespace palette

}  // namespace draw
