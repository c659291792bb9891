// The end of a stage: the clear and the game over, their banners and records.
#include "engine/scene/Director.h"
#include "game/GScene.h"
#include "progress/Statistics.h"
#include "settings/Init.h"

void GScene::makeClear() {
    stopVideoPolls();
    m_cleared = true;
    playSe("stageclear.mp3");
    m_clearBanner = makeSprite("sorvik_stageclear.png");
    m_clearBanner->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2,
                               m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(m_clearBanner, 5);
    // Records, in this order: next stage, clear count, best time, streaks.
    setStage(stats::stageAfterClear(m_stageNo));
    setClearCount();
    setBestTime(stats::wholeSeconds(m_playTime));
    setVictoryDefeatCount(1);
    if (hasRewards())
        makePopup();
    else
        resetResultSequence();
}

void GScene::makeGameOver(ember::Sprite* panel) {
    stopVideoPolls();
    m_gameOver = true;
    Init::saveGameOverCnt();
    setVictoryDefeatCount(0);
    playSe("bomb.mp3");
    setStage(1);
    m_gameOverBanner = makeSprite("sorvik_gameover.png");
    m_gameOverBanner->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2,
                                  m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(m_gameOverBanner, 5);

    // Uncover every mine: the one that was hit in red, then the others in board order.
    auto uncover = [this](ember::Sprite* mine, const char* image) {
        auto picture = makeSprite(image);
        const ember::Size size = mine->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        openPanel(mine)->addChild(picture, 5);
    };
    uncover(panel, m_zoomedOut ? "bomb_red_s.png" : "bomb_red.png");
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panelNumber[i] == kMineNumber && m_panels[i].get() != panel)
            uncover(m_panels[i].get(), m_zoomedOut ? "bomb_s.png" : "bomb.png");

    if (hasRewards())
        makePopup();
    else
        resetResultSequence();
}

bool GScene::hasRewards() {
    const int mode = sharedGameManager()->m_mode;
    return mode >= 1 && mode <= 3;  // CRAZY earns nothing
}

void GScene::makePopup() {
    // The check reads the records the clear or the game over has just written.
    saveGamePerformance();
    resetResultSequence();
    // The award of points and titles from m_achievementResults, and the popup count that
    // follows from it, join here.
}

void GScene::resetResultSequence() {
    m_popupStep = 0;
    m_popupCount = 1;
    m_pointsEarned = 0;
    m_titleChanged = false;
    m_titlesGained = 0;
    m_newAchievements = 0;
    m_titlePopupIndex = 0;
}

void GScene::popupControl(float /*dt*/) {
    // The popups and the result screen that follow the end of a stage join here; until then
    // the sequence has no step to take.
    unschedule("popupControl");
}
