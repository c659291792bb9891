// The achievement check at the end of a cleared or lost game.
#include "screens/GScene.h"
#include "rules/Modes.h"
#include "progress/AchievementCheck.h"

void GScene::saveGamePerformance() {
    const int mode = sharedGameManager()->m_mode;
    if (!modes::of(mode).hasAchievements || !m_performance) return;
    GameFacts game;
    game.mode = mode;
    game.cleared = m_cleared;
    game.gameOver = m_gameOver;
    game.playTime = m_playTime;
    game.maxChain = m_maxChain;
    game.flagUsed = m_flagUsed;
    checkAchievements(game, *m_performance, m_achievementResults);
}
