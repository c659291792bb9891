#include "rules/Layout.h"

#include <algorithm>
#include <cmath>

namespace board {

Point panelPosition(const Grid& g, int col, int row, float w, float h) {
    const bool evenRows = g.rows % 2 == 0;
    const int hc = g.cols / 2, hr = g.rows / 2;
    const float dx = static_cast<float>(col - hc) * w;
    const float dy = static_cast<float>(row - hr) * h;
    const float winHalfW = static_cast<float>(static_cast<int>(design::kWidth) / 2);
    const float winHalfH = static_cast<float>(static_cast<int>(design::kHeight) / 2);
    if (isSmallBoard(g)) {
        const float s = evenRows ? static_cast<float>(static_cast<int>(w * 0.5f)) : 0.f;
        return {winHalfW + dx + s, winHalfH + dy + s};
    }
    // Rows are centred in the container. (Placing the rows of a board with nine columns or fewer
    // around the screen's centre would put the top rows of a 9 x 10 board, or the bottom rows of
    // a 9 x 24 one, outside the container where no scrolling reaches them.) Such a board keeps its
    // columns around the screen's centre, so it opens centred in the viewport.
    const float s = evenRows ? static_cast<float>(kPanelPitch) / 2 : 0.f;
    const float halfH = static_cast<float>(containerHeight(g) / 2);
    const float x = g.cols > kSmallBoardSide ? static_cast<float>(containerWidth(g) / 2) : winHalfW;
    return {dx + s + x, halfH + dy + s};
}

float overviewScale(const Grid& g) {
    return std::min(kViewportHeight / static_cast<float>(containerHeight(g)),
                    kViewportWidth / static_cast<float>(containerWidth(g)));
}

HitRect smallBoardHit(Point panel, float cw, float ch) {
    return {panel.x - cw / 2, panel.y - ch / 2, cw, ch};
}

int panelAt(const Grid& g, Point at, float w, float h, float scale, float ox, float oy) {
    const bool small = isSmallBoard(g);
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const Point p = panelPosition(g, col, row, w, h);
            const HitRect hit = small ? smallBoardHit(p, w, h) : largeBoardHit(p, w, scale, ox, oy);
            if (hit.contains(at)) return g.index(col, row);
        }
    return -1;
}

HitRect largeBoardHit(Point panel, float cw, float scale, float ox, float oy) {
    const float side = cw * scale;
    return {scale * panel.x - side / 2 + std::trunc(ox),
            scale * panel.y - side / 2 + std::trunc(oy + kBoardBottom), side, side};
}

}  // namespace board
