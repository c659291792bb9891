// Keyboard play on the play screen. The arrows move the board cursor (a large board scrolls to
// keep it in view), Enter or Space opens the panel under it, F flags or unflags it, D chords the
// number under it; each acts as the tap, the alternate tap or the chord there does, whatever the
// open/flag toggle shows. Tab and Shift+Tab move the focus to the bar buttons (an arrow brings
// it back to the board), Enter presses the focused one. Once the stage has ended, Enter moves on
// as a tap on the board does, and on the result screen the keys go to its button. The first key
// only shows the cursor or the focus; a finger or the mouse hides both.
#include <algorithm>

#include "screens/GScene.h"

namespace {
// A large board scrolls so that the cursor's panel keeps this far inside the view.
constexpr float kViewMargin = 10.f;
}  // namespace

bool GScene::onKeyDown(ember::Key key) {
    if (!isTouchEnabled() || m_panels.empty()) return false;
    const bool toButtons = key == ember::Key::Next || key == ember::Key::Previous ||
                           (key == ember::Key::Select && m_buttonFocus.hasFocus());
    if (m_play.ended()) {
        m_cursor.hide();
        if (resultScreenShown()) return m_buttonFocus.handle(key);
        if (toButtons) return m_buttonFocus.handle(key);
        if (key == ember::Key::Select) startResultSequence();
        return true;
    }
    if (toButtons) {
        m_cursor.hide();
        return m_buttonFocus.handle(key);
    }
    m_buttonFocus.clear();
    if (!m_cursor.isShown()) {
        // The first key shows where the cursor is; it acts from the next one on.
        if (key == ember::Key::Select || key == ember::Key::Flag || key == ember::Key::Chord || ember::isArrow(key)) {
            showBoardCursor();
            return true;
        }
        return false;
    }
    const int index = m_cursor.index();
    switch (key) {
    case ember::Key::Select: mirrorTap(m_play.open(index)); break;
    case ember::Key::Flag:
        if (!m_play.board().isOpened(index)) altTapPanel(index);
        break;
    case ember::Key::Chord: chordPanel(index); break;
    default:
        if (!ember::isArrow(key)) return false;
        m_cursor.move(key);
        break;
    }
    if (!m_play.ended()) showBoardCursor();
    return true;
}

void GScene::showBoardCursor() {
    const int index = m_cursor.index();
    if (!m_play.board().contains(index) || static_cast<size_t>(index) >= m_panels.size()) return;
    ember::Node* parent = overlayParent();
    if (!parent) return;
    const ember::Sprite& panel = *m_panels[static_cast<size_t>(index)];
    m_cursor.showAround(*parent, m_smallBoard ? BoardCursor::kSmallBoardZ : BoardCursor::kLargeBoardZ, panel.getPosition(),
                        panel.getContentSize());
    if (!m_scrollView || m_zoomedOut) return;  // a small board and the overview show every panel

    // The panel's place in the scroll area at the present offset, and the offset that shows it.
    const ember::Vec2 p = panel.getPosition();
    const float half = panel.getContentSize().width / 2 + kViewMargin;
    const ember::Size view = m_scrollView->getViewSize();
    ember::Vec2 offset = m_scrollView->getContentOffset();
    if (p.x - half + offset.x < 0) offset.x = half - p.x;
    if (p.x + half + offset.x > view.width) offset.x = view.width - p.x - half;
    if (p.y - half + offset.y < 0) offset.y = half - p.y;
    if (p.y + half + offset.y > view.height) offset.y = view.height - p.y - half;
    const ember::Vec2 lo = m_scrollView->minContainerOffset(), hi = m_scrollView->maxContainerOffset();
    offset = {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
    if (offset.x != m_scrollView->getContentOffset().x || offset.y != m_scrollView->getContentOffset().y)
        m_scrollView->setContentOffset(offset, false);
}
