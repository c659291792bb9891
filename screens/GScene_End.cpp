// The end of a stage as the screen shows it: the clear and the game over, their banners, the
// mines uncovered and the share button. The model has written the end's records and decided
// the popups to come before any of this is shown.
#include "engine/scene/Menu.h"
#include "screens/GScene.h"

namespace {
constexpr int kBannerZ = 5;
constexpr int kMineImageZ = 5;
}  // namespace

void GScene::makeClear() {
    stopVideoPolls();
    dispMagicView(1, 9);
    playSe("stageclear.mp3");
    m_clearBanner = makeSprite("sorvik_stageclear.png");
    m_clearBanner->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2,
                               m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(m_clearBanner, kBannerZ);
    addShareMenu();
}

void GScene::addShareMenu() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    auto share = [this](ember::Node*) { twitterClearTapped(); };
    auto button = ember::MenuItemImage::create("twitter120.png", "twitter120.png", share);
    auto balloon = ember::MenuItemImage::create("twitter_fukidashi.png", "twitter_fukidashi.png", share);
    const ember::Size b = button->getContentSize();
    const float h2 = balloon->getContentSize().height;
    button->setAnchorPoint({0.f, 0.5f});
    button->setPosition(ox + 45, oy + m_adOffsetY + b.height / 2);
    button->setTag(kTagShareMenu);
    balloon->setAnchorPoint({0.f, 0.5f});
    balloon->setPosition(ox + 45 + b.width - 18, oy + m_adOffsetY + b.height + h2 / 2 - 16);
    balloon->setTag(kTagShareBalloon);
    auto menu = ember::Menu::create();
    menu->addItem(button);
    menu->addItem(balloon);
    menu->setPosition(0, 0);
    addChild(menu, kBannerZ, kTagShareMenu);
    // The share button stands where the zoom toggle does and is narrower. The stage is over, so
    // the toggle steps aside rather than peek out from under it and take the taps that just miss
    // the share button; the result screen removes both menus anyway.
    if (m_zoomToggle) m_zoomToggle->setVisible(false);
}

void GScene::makeGameOver(ember::Sprite* panel) {
    stopVideoPolls();
    playSe("bomb.mp3");
    m_gameOverBanner = makeSprite("sorvik_gameover.png");
    m_gameOverBanner->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2,
                                  m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(m_gameOverBanner, kBannerZ);

    // Uncover every mine: the one that was hit in red, then the others in board order.
    auto uncover = [this](ember::Sprite* mine, const char* image) {
        auto picture = makeSprite(image);
        const ember::Size size = mine->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        openPanel(mine)->addChild(picture, kMineImageZ);
    };
    uncover(panel, m_zoomedOut ? "bomb_red_s.png" : "bomb_red.png");
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_play.board().isMine(static_cast<int>(i)) && m_panels[i].get() != panel)
            uncover(m_panels[i].get(), m_zoomedOut ? "bomb_s.png" : "bomb.png");
}
