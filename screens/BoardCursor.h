// The board's keyboard cursor: the panel the arrow keys move over and Enter, F and D act on,
// drawn as a focus ring around it. It starts on the board's centre, stops at the edges and is
// hidden until the first key (which only shows it) and again whenever a pointer is used.
#pragma once
#include <memory>

#include "engine/scene/FocusRing.h"
#include "engine/scene/Keys.h"
#include "rules/Grid.h"

class BoardCursor {
public:
    // Above the panels and their overlays in the ring's parent, below the result screen (z 4)
    // on a small board.
    static constexpr int kSmallBoardZ = 3;
    static constexpr int kLargeBoardZ = 10;

    void reset(board::Grid grid);
    // One panel the arrow's way; at an edge it stays.
    void move(ember::Key arrow);
    int index() const { return grid_.index(col_, row_); }
    bool isShown() const { return ring_ && ring_->isShown(); }
    // The ring around the panel at `centre` (of `size`) in `parent`, which holds the panels; it
    // moves to a new parent when the board's parent changed.
    void showAround(ember::Node& parent, int z, ember::Vec2 centre, ember::Size size);
    void hide();

private:
    board::Grid grid_;
    int col_ = 0, row_ = 0;
    std::shared_ptr<ember::FocusRing> ring_;
};
