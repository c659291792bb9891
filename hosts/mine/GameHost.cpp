#include "hosts/mine/GameHost.h"

#include "engine/app/Application.h"
#include "engine/scene/Director.h"
#include "hosts/mine/HostWiring.h"

namespace minehost {

void GameHost::background() {
    if (auto* app = ember::Application::shared()) app->applicationDidEnterBackground();
}

void GameHost::foreground() {
    if (auto* app = ember::Application::shared()) app->applicationWillEnterForeground();
}

bool GameHost::overrideHostAnswer(const std::string& name, const std::string& value) {
    return overrideAnswer(name, value);
}

DumpExtras GameHost::dumpExtras() { return hostDumpExtras(); }

bool GameHost::ended() const { return ember::Director::shared().isEnded(); }

}  // namespace minehost
