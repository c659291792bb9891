// The achievement check at the end of a cleared or lost game.
#include "game/GScene.h"
#include "progress/AchievementCheck.h"

void GScene::saveGamePerformance() {
    const int mode = sharedGameManager()->m_mode;
    if (mode < 1 || mode > 3 || !m_performance) return;  // CRAZY has no achievements
    GameFacts game;
    game.mode = mode;
    game.cleared = m_cleared;
    game.gameOver = m_gameOver;
    game.playTime = m_playTime;
    game.maxChain = m_maxChain;
    game.flagUsed = m_flagUsed;
    checkAchievements(game, *m_performance, m_achievementResults);
}
