// Touches on the board: a tap is a touch whose finger stayed within the touch slop and whose
// board did not scroll, hit-tested to one panel. Every finger down is counted, so one finger's
// lift does not end another's drag; a finger that was already down when a popup opened (the
// pause pressed with another finger, a hint popup after the consent) never taps the board.
#include <algorithm>
#include <cmath>

#include "screens/GScene.h"
#include "rules/Layout.h"

namespace {

// Forgets the finger; true when it came down after the last popup opened.
bool liftFinger(std::vector<std::pair<int, unsigned>>& fingers, int id) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [id](const auto& f) { return f.first == id; });
    if (it == fingers.end()) return false;
    const bool sawNoPopup = it->second == GameManager::sharedGameManager()->m_popupsOpened;
    fingers.erase(it);
    return sawNoPopup;
}

}  // namespace

bool GScene::onTouchBegan(ember::Touch& touch) {
    liftFinger(m_fingersDown, touch.getId());  // an id that came down again is a new finger
    m_fingersDown.emplace_back(touch.getId(), sharedGameManager()->m_popupsOpened);
    m_touching = static_cast<int>(m_fingersDown.size());
    // The scroll view saw this touch first: a finger put on a gliding board to stop it moved
    // the board under it, so its lift is no tap (the glide's own scroll mark may have been
    // cleared just before), and no panel shows pressed under it.
    if (m_scrollView && m_scrollView->isTouchStoppingMotion())
        m_scrolled = true;
    else
        pressPanelAt(touch.getLocation(), touch.kind());
    startResultSequence();
    return true;
}

void GScene::onTouchCancelled(ember::Touch& touch) {
    liftFinger(m_fingersDown, touch.getId());
    m_touching = static_cast<int>(m_fingersDown.size());
    releasePanelPress();
}

void GScene::onTouchEnded(ember::Touch& touch) {
    releasePanelPress();
    const bool sawNoPopup = liftFinger(m_fingersDown, touch.getId());
    m_touching = static_cast<int>(m_fingersDown.size());
    if (!sawNoPopup) return;
    // A drag is never a tap, also where the board could not move (a fresh board dragged toward
    // its shown corner, or any drag on a small board).
    if (touch.isBeyondSlop()) return;
    const ember::Vec2 point = touch.getLocation();
    if (!m_smallBoard) {
        if (m_scrolled) return;
        if (point.y < kBoardBottom) return;
        // Above the scroll area lie the top bar's heading and counters; a tap there must not
        // open a panel scrolled out of sight beneath them.
        if (point.y > kBoardBottom + kViewportHeight) return;
    }
    if (m_play.ended() || m_panels.empty()) return;
    const int index = panelIndexAt(point);
    if (index < 0) return;
    if (touch.isAlternate())
        altTapPanel(index);
    else if (touch.kind() == ember::TouchKind::Chord)
        chordPanel(index);
    else
        tapPanel(m_panels[static_cast<size_t>(index)].get(), index);
}

void GScene::onTouchMoved(ember::Touch& touch) {
    if (touch.isBeyondSlop() || m_scrolled) releasePanelPress();  // a drag taps nothing
}

int GScene::panelIndexAt(ember::Vec2 point) const {
    if (m_panels.empty()) return -1;
    const float scale = m_zoomedOut ? m_zoomScale : 1.f;
    const ember::Vec2 offset = m_scrollView ? m_scrollView->getContentOffset() : ember::Vec2{};
    return board::panelAt(grid(), {point.x, point.y}, m_panelSize.width, m_panelSize.height, scale, offset.x,
                          offset.y);
}

void GScene::scrollViewDidScroll(ember::ScrollView* /*view*/) { m_scrolled = true; }

void GScene::scrollViewDidZoom(ember::ScrollView* /*view*/) {}

void GScene::scrollControl(float /*dt*/) {
    if (m_touching == 0) m_scrolled = false;
}
