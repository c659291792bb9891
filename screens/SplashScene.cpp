#include "screens/SplashScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "screens/GScene.h"
#include "screens/GameManager.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "screens/Top.h"
#include "progress/StageSave.h"
#include "settings/AdRatioService.h"
#include "settings/Init.h"

SplashScene::~SplashScene() = default;

std::shared_ptr<SplashScene> SplashScene::create() { return screen::createInitialised<SplashScene>(); }
std::shared_ptr<ember::Scene> SplashScene::scene() { return screen::sceneWith<SplashScene>(); }

bool SplashScene::init() {
    if (!Layer::init()) return false;
    auto& director = ember::Director::shared();
    const ember::Size size = director.getVisibleSize();
    const ember::Vec2 origin = director.getVisibleOrigin();
    // The logo stands on a white ground of its own: the title menu built for the fade sets the
    // clear colour to black, and the splash drawn in the fade's first half must stay white.
    if (auto ground = ember::ColorLayer::create({255, 255, 255, 255}, size.width, size.height)) {
        ground->setPosition(origin);
        addChild(ground, -1);
    }
    auto logo = screen::picture("vellumoLogo.png");
    logo->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(logo, 0);
    scheduleOnce([this](float dt) { scene_top(dt); }, kLogoSeconds, "scene_top");
    return true;
}

void SplashScene::scene_top(float /*dt*/) {
    adratio::sendRequests(shared_from_this());
    // The title menu shows its picture in place, not sliding in as after a game over.
    GameManager::sharedGameManager()->m_gameOver = false;
    Init::setAdRectHidden();
    // A stage in play when the process last ended comes back, paused; otherwise the title.
    const auto saved = stagesave::takeResumable();
    auto next = saved ? GScene::resumedScene(*saved) : Top::scene();
    ember::Director::shared().replaceScene(ember::TransitionFade::create(kFadeSeconds, next, {204, 204, 204}));
}
