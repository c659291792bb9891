// The frame drawn around what the keyboard acts on: a focused button, the board's cursor. It is
// shown only while the player plays by keys: a ring appears at the first key press (which only
// shows it), and every ring hides as soon as a finger, a mouse button or the wheel is used
// (Director::pointerUsed), so mouse and touch play never see one.
#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace ember {

class FocusRing : public Node {
public:
    // Thickness of the frame, design units (at the ring's own scale).
    static constexpr float kThickness = 6.f;
    static constexpr Color3B kColor{255, 196, 0};

    static std::shared_ptr<FocusRing> create();
    ~FocusRing() override;
    const char* kindName() const override { return "FocusRing"; }

    // Puts the ring around a rectangle of its parent's space (centre and size) and shows it.
    void surround(Vec2 centre, Size size);
    bool isShown() const { return isVisible(); }
    void hide() { setVisible(false); }

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& world) override;
    bool drawSize(Size& size) const override;

    // Every running ring hides (the director calls it when a pointer is used).
    static void hideAll();
};

}  // namespace ember
