// The four buttons: zoom, open/flag and pause in the bottom bar above the banner, the hint
// button at the top under the heading. Each slides in from outside the screen.
#include "engine/scene/Actions.h"
#include "screens/GScene.h"
#include "rules/Modes.h"

namespace {

// A two-state toggle; the hint and pause buttons show one image in both states.
std::shared_ptr<ember::MenuItemToggle> makeToggle(const char* state0, const char* state1,
                                                  ember::MenuCallback callback) {
    return ember::MenuItemToggle::create(std::move(callback), {ember::MenuItemImage::create(state0, state0),
                                                               ember::MenuItemImage::create(state1, state1)});
}

}  // namespace

void GScene::setButton() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float vw = m_visibleSize.width, vh = m_visibleSize.height;
    auto slideUp = [&](ember::MenuItemToggle& item, float x, ember::Vec2 anchor) {
        const float h = item.getContentSize().height;
        item.setAnchorPoint(anchor);
        item.setPosition(x, oy - h);
        item.runAction(ember::MoveTo::create(0.3f, {x, oy + m_adOffsetY + h / 2}));
    };

    m_zoomToggle = makeToggle("screen_default.png", "screen_small.png",
                              [this](ember::Node* sender) { KakudaiCallback(sender); });
    m_zoomToggle->setSelectedIndex(1);
    slideUp(*m_zoomToggle, ox + 45, {0.f, 0.5f});
    m_zoomToggle->setTag(kTagZoomToggle);

    m_flagToggle = makeToggle("flag_on_red.png", "flag_off.png",
                              [this](ember::Node* sender) { FlagCallback(sender); });
    m_flagToggle->setSelectedIndex(1);
    slideUp(*m_flagToggle, ox + vw / 2, {0.5f, 0.5f});
    m_flagToggle->setTag(kTagFlagToggle);

    m_pauseToggle = makeToggle("pause.png", "pause.png", [this](ember::Node* sender) { PauseCallback(sender); });
    slideUp(*m_pauseToggle, ox + vw - 45, {1.f, 0.5f});

    m_hintToggle = makeToggle("hint.png", "hint.png", [this](ember::Node* sender) { HintCallback(sender); });
    const float hh = m_hintToggle->getContentSize().height;
    m_hintToggle->setAnchorPoint({0.5f, 0.5f});
    m_hintToggle->setPosition(ox + vw / 2, oy + vh + hh);
    m_hintToggle->runAction(ember::MoveTo::create(0.3f, {ox + vw / 2, oy + vh - hh - 80}));

    // EASY's short boards (8 or 9 rows) never show the zoom toggle.
    const bool zoomShown = !modes::showsWholeBoard(sharedGameManager()->m_mode, m_rows);
    auto menu = ember::Menu::create();
    if (zoomShown) menu->addItem(m_zoomToggle);
    menu->addItem(m_flagToggle);
    menu->addItem(m_pauseToggle);
    menu->addItem(m_hintToggle);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagButtonMenu);
}
