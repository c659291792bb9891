// The scroll area of a large board and its whole-board overview with the small ("_s") images.
#include <cstdio>

#include "engine/scene/Actions.h"
#include "screens/GScene.h"
#include "rules/Layout.h"

// Builds the scroll area of a large board. The panels are laid out first, then hung in one
// container sprite of the whole board's size, so moving or scaling that container carries all of
// them together.
void GScene::makeScrollArea() {
    layOutPanels(true);
    const board::Grid g = grid();
    const float w = static_cast<float>(board::containerWidth(g));
    const float h = static_cast<float>(board::containerHeight(g));

    m_scrollView = ember::ScrollView::create({w, kViewportHeight});
    m_scrollView->setDelegate(this);
    m_scrollView->setPosition(0, kBoardBottom);

    auto container = ember::Sprite::create();
    container->setTextureRect({0, 0, w, h});
    container->setColor({166, 166, 166});
    // With the anchor in the lower left corner, scaling leaves that corner in place, which the
    // overview relies on when it puts the container at 0, 0.
    container->setAnchorPoint({0.f, 0.f});
    for (const auto& panel : m_panels) container->addChild(panel, 3);
    m_container = container;

    m_scrollView->setContainer(m_container);
    // Starts with the top of the board at the top of the viewport. A board 200 units taller than
    // the viewport gets a vertical offset of -200, so its lowest 200 units begin out of sight.
    m_scrollView->setContentOffset({0, kViewportHeight - h}, false);
    m_scrollView->setContentSize(m_container->getContentSize());
    m_scrollView->setViewSize({kViewportWidth, kViewportHeight});
    m_scrollView->setDirection(ember::ScrollDirection::Both);
    m_scrollView->setBounceable(false);
    addChild(m_scrollView, 2);
}

// Changes images in place and leaves the model untouched. What each panel shows is worked out
// again from its number, state and flag. The tests are not exclusive, so one panel can pass
// through several of them.
void GScene::swapPanelImages(bool overview) {
    if (!m_container) return;
    const char* s = overview ? "_s" : "";
    char name[32];
    for (size_t k = 0; k < m_panels.size(); ++k) {
        const int i = static_cast<int>(k);
        ember::Sprite* panel = m_panels[k].get();
        ember::Sprite* overlay = overlayOf(i);
        const int number = m_play.board().number(i);
        const board::PanelState state = m_play.board().state(i);
        std::snprintf(name, sizeof name, "back_panel%s.png", s);
        const std::string closed = name;
        if (state == board::PanelState::Closed) {
            replaceImage(panel, closed);
        } else if (state == board::PanelState::Opened && number == 0 && overlay) {
            std::snprintf(name, sizeof name, "front_panel%s.png", s);
            replaceImage(overlay, name);
        }
        // A mine's panel takes the closed image whatever its state, so this test stands apart from
        // the one for closed panels.
        if (number == kMineNumber) {
            replaceImage(panel, closed);
        } else if (number >= 1 && number <= 8 && state == board::PanelState::Opened && overlay) {
            std::snprintf(name, sizeof name, "%d%s.png", number, s);
            replaceImage(overlay, name);
        }
        if (m_play.board().isFlagged(i) && overlay) {
            std::snprintf(name, sizeof name, "flag_red%s.png", s);
            replaceImage(overlay, name);
        }
    }
}

void GScene::KakudaiCallback(ember::Node* sender) {
    if (!isTouchEnabled() || m_smallBoard || m_play.ended() || !m_container) return;
    playSe("panel.mp3");
    m_scrollView->stopGlide();  // a glide still running would carry the board off its place
    auto* toggle = dynamic_cast<ember::MenuItemToggle*>(sender);
    // Index 1 returns to normal size and anything else goes to the overview. Without a toggle as
    // sender, m_zoomedOut stands in, so the call flips the current view.
    const unsigned state = toggle ? toggle->getSelectedIndex() : (m_zoomedOut ? 1u : 0u);
    if (state == 1) {
        swapPanelImages(false);
        m_container->runAction(ember::ScaleTo::create(0.f, 1.f));
        m_container->setPosition(m_savedContainerPos);
        m_scrollView->setTouchEnabled(true);
        m_zoomedOut = false;
    } else {
        swapPanelImages(true);
        m_zoomScale = board::overviewScale(grid());
        m_container->runAction(ember::ScaleTo::create(0.f, m_zoomScale));
        // The position must be saved before the move to 0, 0, or the way back would have no
        // scrolled place to restore.
        m_savedContainerPos = m_container->getPosition();
        m_container->setPosition(0, 0);
        m_scrollView->setTouchEnabled(false);
        m_zoomedOut = true;
    }
}

// The overview for the screenshot only: m_zoomedOut and the scroll view's touch setting stay as
// they are. Call it with false only after a call with true, since that one saves the position
// restored here.
void GScene::scKakudai(bool overview) {
    if (!m_container) return;
    if (m_scrollView) m_scrollView->stopGlide();
    if (overview) {
        swapPanelImages(true);
        m_zoomScale = board::overviewScale(grid());
        // Set directly and not through an action, so the scale already holds when the caller takes
        // its picture within the same call.
        m_container->setScale(m_zoomScale);
        m_savedContainerPos = m_container->getPosition();
        m_container->setPosition(0, 0);
    } else {
        swapPanelImages(false);
        m_container->runAction(ember::ScaleTo::create(0.f, 1.f));
        m_container->setPosition(m_savedContainerPos);
    }
}
