// What follows the end of a stage, one tap at a time: the newly unlocked achievements by rising
// id, the points summary, the titles gained, and then the result screen with its one way on.
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Menu.h"
#include "screens/GScene.h"
#include "screens/PopupLayer.h"
#include "screens/ScreenServices.h"
#include "settings/Init.h"

namespace {
constexpr int kResultScreenZ = 4;
constexpr int kResultButtonZ = 5;
}  // namespace

ember::Sprite* GScene::endBanner() const {
    return m_play.cleared() ? m_clearBanner.get() : m_gameOverBanner.get();
}

void GScene::popupControl(float /*dt*/) {
    GScene* manager = sharedGameManager();
    if (m_popupStep > 0 && !manager->m_popupClosed) return;  // the previous popup is still open
    ++m_popupStep;
    if (m_popupStep > m_popupCount) {
        makeResultScreen();
        return;
    }
    const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
    if (m_popupStep == 1) {
        // The banner moves up, out of the popups' way.
        if (ember::Sprite* banner = endBanner()) {
            const float bh = banner->getContentSize().height;
            banner->runAction(ember::MoveTo::create(
                0.3f, {cx, m_visibleOrigin.y + m_visibleSize.height / 2 + 315 + bh / 2 + 25}));
        }
    }

    // The hand-off the popup layer reads, filled from the model's next result popup.
    const board::ResultPopup& next = m_play.resultPopups()[static_cast<size_t>(m_popupStep) - 1];
    manager->m_popupClosed = false;
    manager->m_popupKind = next.kind == board::ResultPopupKind::Title ? kPopupTitle : kPopupAchievement;
    manager->m_popupText = next.text;
    manager->m_popupPoint = next.kind == board::ResultPopupKind::PointsSummary ? kPointsSummaryMark : next.points;
    manager->m_popupTotal = next.total;
    if (next.kind == board::ResultPopupKind::Title) ++m_titlePopupIndex;
    showResultPopup();
}

void GScene::showResultPopup() {
    Init::playSEButton("achievment.mp3");
    auto popup = PopupLayer::create();
    if (!popup) {
        // Nothing to wait for: the sequence goes on at the next poll.
        sharedGameManager()->m_popupClosed = true;
        return;
    }
    addChild(popup, PopupLayer::kSceneZ);
    popup->runAction(ember::Sequence::create({ember::ScaleBy::create(0, 1.5f), ember::ScaleTo::create(0.1f, 1.0f)}));
}

void GScene::makeResultScreen() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float vw = m_visibleSize.width, vh = m_visibleSize.height;
    if (m_play.cleared()) {
        if (m_fireworks) removeChild(m_fireworks, true);
        m_fireworks.reset();
        if (getChildByTag(kTagShareMenu)) removeChildByTag(kTagShareMenu, true);
    }
    if (getChildByTag(kTagButtonMenu)) removeChildByTag(kTagButtonMenu, true);
    unschedule("popupControl");

    auto grey = ember::ColorLayer::create({204, 204, 204, 255}, vw, vh);
    grey->setPosition(ox, oy);
    addChild(grey, kResultScreenZ);
    auto background = makeSprite("bg01.png");
    background->setPosition(ox + vw / 2, oy + vh / 2);
    addChild(background, kResultScreenZ);

    if (ember::Sprite* banner = endBanner()) {
        const float bh = banner->getContentSize().height;
        banner->stopAllActions();
        banner->setPosition(ox + vw / 2, oy + vh / 2 + 315 + bh / 2 + 25);
        banner->runAction(ember::MoveTo::create(0.1f, {ox + vw / 2, oy + vh - bh / 2 - 25}));
    }
    showResultLabel();
    ScreenServices::RectDisp();

    std::shared_ptr<ember::MenuItemImage> item;
    if (m_play.cleared())
        item = ember::MenuItemImage::create("nextstage.png", "nextstage.png",
                                            [this](ember::Node* sender) { retryCallback(sender); });
    else
        item = ember::MenuItemImage::create("backtitle.png", "backtitle.png",
                                            [this](ember::Node* sender) { TopCallback(sender); });
    const ember::Size size = item->getContentSize();
    const float y = oy + m_adOffsetY + size.height / 2 + 90;
    item->setPosition(ox - size.width, y);
    auto menu = ember::Menu::create();
    menu->addItem(item);
    menu->setPosition(0, 0);
    addChild(menu, kResultButtonZ);
    item->runAction(ember::MoveTo::create(0.3f, {ox + vw / 2, y}));
}
