// Where panels lie and which square of the screen a tap on each panel hits.
#pragma once
#include "rules/DesignSize.h"
#include "rules/Grid.h"

namespace board {

inline constexpr int kPanelPitch = 90;     // a panel's side (its images'), as the large-board container assumes
inline constexpr int kBoardMargin = 180;   // container size = panels * pitch + margin
inline constexpr float kBoardBottom = 270.f;  // the scroll area's bottom edge on the screen
// The scroll area of a large board: the design area's width, this high above kBoardBottom.
inline constexpr float kViewportWidth = design::kWidth;
inline constexpr float kViewportHeight = 900.f;
// A board at most this many panels on each side is small: laid straight on the screen.
inline constexpr int kSmallBoardSide = 9;

struct Point {
    float x = 0, y = 0;
};

// A board is small (laid straight on the screen) when it is at most 9 x 9.
constexpr bool isSmallBoard(const Grid& g) { return g.cols <= kSmallBoardSide && g.rows <= kSmallBoardSide; }

// The size of a large board's container.
constexpr int containerWidth(const Grid& g) { return g.cols * kPanelPitch + kBoardMargin; }
constexpr int containerHeight(const Grid& g) { return g.rows * kPanelPitch + kBoardMargin; }

// Position of panel (col, row), w x h being the closed panel image's size. Small boards are
// centred on the screen, large ones in their container. An even row count shifts the board by
// half a panel on both axes (by 45 units on a large board).
Point panelPosition(const Grid& g, int col, int row, float w, float h);

// Scale of the whole-board overview: the container fitted into the 810 x 900 viewport.
float overviewScale(const Grid& g);

// A square (or rectangle) of the screen; edges count as inside.
struct HitRect {
    float left, bottom, width, height;
    bool contains(Point p) const {
        return p.x >= left && p.x <= left + width && p.y >= bottom && p.y <= bottom + height;
    }
};

// Small board: the panel sprite itself, cw x ch, centred on its position.
HitRect smallBoardHit(Point panel, float cw, float ch);

// Large board: a square centred on the panel's place on the screen, with the container scaled
// by `scale` and placed at the scroll offset (ox, oy) inside the scroll area. The square is the
// panel as drawn: side cw * scale. (At normal size scale is 1 and this is cw.)
HitRect largeBoardHit(Point panel, float cw, float scale, float ox, float oy);

// The panel a tap at `at` (a point of the screen) hits, or -1: the first panel in index order
// whose hit square holds it, each panel where panelPosition lays it out with the closed image's
// w x h. Large boards take the container's scale and the scroll offset (ox, oy); small ones
// ignore them.
int panelAt(const Grid& g, Point at, float w, float h, float scale, float ox, float oy);

}  // namespace board
