// Per-mode statistics, points and title: always on the game manager's mode at call time.
#include "screens/GameManager.h"

#include "progress/Points.h"
#include "progress/Statistics.h"

namespace {
// Read anew at each call, so a change of m_mode takes effect with the next accessor. A play screen
// calling these gets the shared manager's mode, not its own m_mode field.
int mode() { return GameManager::sharedGameManager()->m_mode; }
}  // namespace

// These accessors keep no copy of their own: each one hands the current mode to stats. Set the
// manager's m_mode first, or the numbers read or written belong to another mode.
int GameManager::getPlayCount() { return stats::getPlayCount(mode()); }
void GameManager::setPlayCount() { stats::setPlayCount(mode()); }
int GameManager::getClearCount() { return stats::getClearCount(mode()); }
void GameManager::setClearCount() { stats::setClearCount(mode()); }
int GameManager::getBestTime() { return stats::getBestTime(mode()); }
void GameManager::setBestTime(int seconds) { stats::setBestTime(mode(), seconds); }
int GameManager::getVictoryCount() { return stats::getVictoryCount(mode()); }
int GameManager::getDefeatCount() { return stats::getDefeatCount(mode()); }
int GameManager::getVictorySave() { return stats::getVictorySave(mode()); }
void GameManager::setVictorySave(int value) { stats::setVictorySave(mode(), value); }
int GameManager::getDefeatSave() { return stats::getDefeatSave(mode()); }
void GameManager::setDefeatSave(int value) { stats::setDefeatSave(mode(), value); }
void GameManager::setVictoryDefeatCount(int result) { stats::setVictoryDefeatCount(mode(), result); }
int GameManager::getStage() { return stats::getStage(mode()); }
void GameManager::setStage(int stage) { stats::setStage(mode(), stage); }

// Points and title take no mode, so one total and one title number serve all the modes.
int GameManager::getPoint() { return points::getPoint(); }
void GameManager::setPoint(int total) { points::setPoint(total); }
int GameManager::getTitleNo() { return points::getTitleNo(); }
void GameManager::setTitleNo(int titleNo) { points::setTitleNo(titleNo); }
