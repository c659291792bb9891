// The pressed look of a panel: the closed panel under a finger is drawn darker while the touch
// could still end as a tap on it, so the player sees which panel the lift will open or flag.
#include "engine/scene/Menu.h"
#include "screens/GScene.h"

namespace {
void tint(ember::Sprite* sprite, ember::Color3B color) {
    if (sprite) sprite->setColor(color);
}
}  // namespace

void GScene::pressPanelAt(ember::Vec2 point) {
    releasePanelPress();
    if (m_play.ended() || m_panels.empty()) return;
    // Outside a large board's scroll area a touch taps nothing (see onTouchEnded).
    if (!m_smallBoard && (point.y < kBoardBottom || point.y > kBoardBottom + kViewportHeight)) return;
    const int index = panelIndexAt(point);
    if (index < 0) return;
    ember::Sprite* panel = m_panels[static_cast<size_t>(index)].get();
    if (panel->getTag() == kPanelOpened) return;  // a tap on an opened panel does nothing
    m_pressedPanel = index;
    // The same shade as a pressed button; a flag on the panel darkens with it.
    tint(panel, ember::MenuItemImage::kPressedTint);
    tint(overlayOf(index), ember::MenuItemImage::kPressedTint);
}

void GScene::releasePanelPress() {
    if (m_pressedPanel < 0) return;
    const int index = m_pressedPanel;
    m_pressedPanel = -1;
    if (static_cast<size_t>(index) >= m_panels.size()) return;
    tint(m_panels[static_cast<size_t>(index)].get(), ember::Color3B{});
    tint(overlayOf(index), ember::Color3B{});
}
