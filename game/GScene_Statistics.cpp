// Per-mode statistics, points and title: always on the game manager's mode at call time.
#include "game/GScene.h"
#include "progress/Points.h"
#include "progress/Statistics.h"

namespace {
// Forwards each accessor to the stats or points functions and keeps no state here. The mode comes
// from the shared manager and not from the play screen's own inherited m_mode, so a change of the
// manager's mode redirects the very next read or write.
int mode() { return GScene::sharedGameManager()->m_mode; }
}  // namespace

int GScene::getPlayCount() { return stats::getPlayCount(mode()); }
void GScene::setPlayCount() { stats::setPlayCount(mode()); }
int GScene::getClearCount() { return stats::getClearCount(mode()); }
void GScene::setClearCount() { stats::setClearCount(mode()); }
int GScene::getBestTime() { return stats::getBestTime(mode()); }
// The value is passed on as given; no comparison with the stored best time happens at this level.
void GScene::setBestTime(int seconds) { stats::setBestTime(mode(), seconds); }
int GScene::getVictoryCount() { return stats::getVictoryCount(mode()); }
int GScene::getDefeatCount() { return stats::getDefeatCount(mode()); }
int GScene::getVictorySave() { return stats::getVictorySave(mode()); }
void GScene::setVictorySave(int value) { stats::setVictorySave(mode(), value); }
int GScene::getDefeatSave() { return stats::getDefeatSave(mode()); }
void GScene::setDefeatSave(int value) { stats::setDefeatSave(mode(), value); }
void GScene::setVictoryDefeatCount(int result) { stats::setVictoryDefeatCount(mode(), result); }
int GScene::getStage() { return stats::getStage(mode()); }
void GScene::setStage(int stage) { stats::setStage(mode(), stage); }

// Points and title are passed on without a mode, unlike the statistics above.
int GScene::getPoint() { return points::getPoint(); }
void GScene::setPoint(int total) { points::setPoint(total); }
int GScene::getTitleNo() { return points::getTitleNo(); }
void GScene::setTitleNo(int titleNo) { points::setTitleNo(titleNo); }
