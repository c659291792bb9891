#include "screens/AppDelegate.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "rules/DesignSize.h"
#include "screens/GameManager.h"
#include "screens/SplashScene.h"
#include "settings/Init.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = ember::Director::shared();
    // The host's GL view is the director's frame; nothing more to attach here.
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize(design::kWidth, design::kHeight, ember::ResolutionPolicy::ShowAll);
    // The settings store's first use paints the splash background white through the director.
    Init::setClearColorHook([](float r, float g, float b, float a) {
        ember::Director::shared().setClearColor({r, g, b, a});
    });
    Init::initProcess();
    director.runWithScene(SplashScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = ember::Director::shared();
    // The process may end any time from now on: the stage in play is in the store as it stands.
    if (auto scene = director.getRunningScene(); scene && !scene->getChildren().empty())
        GameManager::keepStageOn(scene->getChildren().back().get());
    director.stopAnimation();
    director.pause();
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = ember::Director::shared();
    director.resume();
    director.startAnimation();
    auto scene = director.getRunningScene();
    if (!scene || scene->getChildren().empty()) return;
    GameManager::reDispRectangleOn(scene->getChildren().back().get());
}
