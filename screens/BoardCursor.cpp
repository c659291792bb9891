/*
 * Keeps a column and row inside the board's grid and draws a ring round that panel. A move changes
 * only the position, so the caller follows it with showAround() to bring the ring along.
 */
#include "screens/BoardCursor.h"

#include <algorithm>

void BoardCursor::reset(board::Grid grid) {
    grid_ = grid;
    // Rounds down on an even count: 8 columns give (8 - 1) / 2 = 3.
    col_ = std::max(0, (grid.cols - 1) / 2);
    row_ = std::max(0, (grid.rows - 1) / 2);
    hide();
}

void BoardCursor::move(ember::Key arrow) {
    const int dc = arrow == ember::Key::Left ? -1 : arrow == ember::Key::Right ? 1 : 0;
    const int dr = arrow == ember::Key::Down ? -1 : arrow == ember::Key::Up ? 1 : 0;  // row 0 at the bottom
    if (grid_.contains(col_ + dc, row_ + dr)) {
        col_ += dc;
        row_ += dr;
    }
}

void BoardCursor::showAround(ember::Node& parent, int z, ember::Vec2 centre, ember::Size size) {
    if (ring_ && ring_->getParent() != &parent) {
        ring_->removeFromParent(true);
        ring_.reset();
    }
    if (!ring_) {
        ring_ = ember::FocusRing::create();
        parent.addChild(ring_, z);
    }
    ring_->surround(centre, size);
}

void BoardCursor::hide() {
    if (ring_) ring_->hide();
}
