#include "game/FirstScene.h"

#include "engine/scene/Scene.h"
#include "game/GScene.h"

// Until the splash and title screens exist the game opens on the play screen of EASY.
std::shared_ptr<ember::Scene> firstScene() {
    GScene::sharedGameManager()->m_mode = 1;
    return GScene::scene();
}
