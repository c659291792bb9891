// The pressed look of the board: what a touch will act on is drawn darker while the touch could
// still end as a tap there, so the player sees which panels the lift will open or flag. A finger
// or the left button presses the closed panel under it; the right button presses the closed
// panel it would flag, or on an opened number the neighbours its chord would open; a chord (the
// middle button, or both) presses those neighbours too. The board says which they are.
#include "engine/scene/Menu.h"
#include "screens/GScene.h"

namespace {
void tint(ember::Sprite* sprite, ember::Color3B color) {
    if (sprite) sprite->setColor(color);
}
}  // namespace

std::vector<int> GScene::panelsPressedBy(int index, ember::TouchKind kind) const {
    if (!m_play.board().contains(index)) return {};
    if (m_play.board().isOpened(index)) {
        // A plain tap on an opened panel does nothing; the others chord on a number.
        if (kind == ember::TouchKind::Plain) return {};
        return m_play.board().chordTargets(index);
    }
    if (kind == ember::TouchKind::Chord) return {};  // a chord on a closed panel does nothing
    return {index};
}

void GScene::pressPanelAt(ember::Vec2 point, ember::TouchKind kind) {
    releasePanelPress();
    if (m_play.ended() || m_panels.empty()) return;
    // Outside a large board's scroll area a touch taps nothing (see onTouchEnded).
    if (!m_smallBoard && (point.y < kBoardBottom || point.y > kBoardBottom + kViewportHeight)) return;
    const int index = panelIndexAt(point);
    if (index < 0) return;
    showPressed(panelsPressedBy(index, kind));
}

void GScene::showPressed(std::vector<int> panels) {
    releasePanelPress();
    m_pressedPanels = std::move(panels);
    for (int i : m_pressedPanels) {
        if (static_cast<size_t>(i) >= m_panels.size()) continue;
        // The same shade as a pressed button; a flag on the panel darkens with it.
        tint(m_panels[static_cast<size_t>(i)].get(), ember::MenuItemImage::kPressedTint);
        tint(overlayOf(i), ember::MenuItemImage::kPressedTint);
    }
}

void GScene::releasePanelPress() {
    const std::vector<int> pressed = std::move(m_pressedPanels);
    m_pressedPanels.clear();
    for (int i : pressed) {
        if (static_cast<size_t>(i) >= m_panels.size()) continue;
        tint(m_panels[static_cast<size_t>(i)].get(), ember::Color3B{});
        tint(overlayOf(i), ember::Color3B{});
    }
}
