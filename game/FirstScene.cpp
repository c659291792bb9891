#include "game/FirstScene.h"

#include "engine/scene/Scene.h"
#include "game/GScene.h"
#include "settings/AdRatioService.h"

// Until the splash and title screens exist the game opens on the play screen of EASY, which also
// sends the launch's eight ad-value requests (each keeps the screen alive until it is answered).
std::shared_ptr<ember::Scene> firstScene() {
    GScene::sharedGameManager()->m_mode = 1;
    auto scene = GScene::scene();
    if (scene && !scene->getChildren().empty()) adratio::sendRequests(scene->getChildren().front());
    return scene;
}
