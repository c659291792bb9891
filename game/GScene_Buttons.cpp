// The bar buttons of the play screen: the zoom toggle and the open/flag toggle.
#include "engine/scene/Actions.h"
#include "game/GScene.h"

namespace {

// Both toggles start on index 1, so the second image passed in is the one shown first:
// screen_small.png for the zoom toggle and flag_off.png for the flag toggle.
std::shared_ptr<ember::MenuItemToggle> makeToggle(const char* state0, const char* state1,
                                                  ember::MenuCallback callback) {
    auto toggle = ember::MenuItemToggle::create(
        std::move(callback), {ember::MenuItemImage::create(state0, state0),
                              ember::MenuItemImage::create(state1, state1)});
    toggle->setSelectedIndex(1);
    return toggle;
}

}  // namespace

void GScene::setButton() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y, vw = m_visibleSize.width;
    // Places the item one full height below the visible bottom, then moves it up in 0.3 s. Both
    // anchors have y 0.5, so the target adds half the height to rest the lower edge on
    // m_adOffsetY. With height 80 and offset 100 the centre goes from oy - 80 to oy + 140, and the
    // edge ends at oy + 100.
    auto slideUp = [&](ember::MenuItemToggle& item, float x, ember::Vec2 anchor) {
        const float h = item.getContentSize().height;
        item.setAnchorPoint(anchor);
        item.setPosition(x, oy - h);
        item.runAction(ember::MoveTo::create(0.3f, {x, oy + m_adOffsetY + h / 2}));
    };

    m_zoomToggle = makeToggle("screen_default.png", "screen_small.png",
                              [this](ember::Node* sender) { KakudaiCallback(sender); });
    slideUp(*m_zoomToggle, ox + 45, {0.f, 0.5f});
    m_zoomToggle->setTag(kTagZoomToggle);

    m_flagToggle = makeToggle("flag_on_red.png", "flag_off.png",
                              [this](ember::Node* sender) { FlagCallback(sender); });
    slideUp(*m_flagToggle, ox + vw / 2, {0.5f, 0.5f});
    m_flagToggle->setTag(kTagFlagToggle);

    // EASY's short boards (8 or 9 rows) never show the zoom toggle.
    const bool zoomShown = !(sharedGameManager()->m_mode == 1 && (m_rows == 8 || m_rows == 9));
    auto menu = ember::Menu::create();
    // The zoom toggle is built and tagged even when it is left out of the menu, so m_zoomToggle is
    // set on short boards too.
    if (zoomShown) menu->addItem(m_zoomToggle);
    menu->addItem(m_flagToggle);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagButtonMenu);
}
