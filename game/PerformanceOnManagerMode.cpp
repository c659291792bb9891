// The achievement flags on the game manager's mode at call time.
#include "data/Performance.h"
#include "game/GScene.h"

namespace {
int managerMode() { return GScene::sharedGameManager()->m_mode; }
}  // namespace

std::string Performance::getPerformanceData() const { return getPerformanceData(managerMode()); }

int Performance::getPerformanceIdData(int id) const { return getPerformanceIdData(managerMode(), id); }

void Performance::savePerformance(int id) const { savePerformance(managerMode(), id); }
