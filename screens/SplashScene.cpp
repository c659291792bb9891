#include "screens/SplashScene.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "screens/GScene.h"
#include "screens/GameManager.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "screens/Top.h"
#include "platform/LocalizedText.h"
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

namespace {
constexpr const char* kLookKey = "look_for_saved_progress";
}

void SplashScene::lookForSavedProgress(float dt) {
    waited_ += dt;
    if (ember::KeyValueStore::shared().valuesRead()) {
        unschedule(kLookKey);
        // The volumes given at launch were the defaults: the player's are known only now.
        Init::applyStoredVolumes();
        scene_top(0);
        return;
    }
    if (waited_ < kNoticeAfterSeconds || noticeShown_) return;
    noticeShown_ = true;
    auto& director = ember::Director::shared();
    const ember::Size size = director.getVisibleSize();
    const ember::Vec2 origin = director.getVisibleOrigin();
    auto notice = ember::Label::createWithBMFont(LocalizedText("KEYWAITPROGRESS"),
                                                 isJapaneseText() ? "mine_howto.fnt" : "mine_howto_english.fnt");
    notice->setColor({80, 80, 80});
    // Well inside the screen's edges, whatever the font's width.
    const float width = notice->getContentSize().width;
    if (width > 0) notice->setScale(std::min(1.f, 0.8f * size.width / width));
    notice->setPosition(origin.x + size.width / 2, origin.y + size.height / 4);
    addChild(notice, 1);
}

void SplashScene::scene_top(float /*dt*/) {
    if (!ember::KeyValueStore::shared().valuesRead()) {
        if (!isScheduled(kLookKey)) schedule([this](float dt) { lookForSavedProgress(dt); }, kStoreLookSeconds, kLookKey);
        return;
    }
    adratio::sendRequests(shared_from_this());
    // The title menu shows its picture in place, not sliding in as after a game over.
    GameManager::sharedGameManager()->m_gameOver = false;
    Init::setAdRectHidden();
    // A stage in play when the process last ended comes back, paused; otherwise the title.
    const auto saved = stagesave::takeResumable();
    auto next = saved ? GScene::resumedScene(*saved) : Top::scene();
    ember::Director::shared().replaceScene(ember::TransitionFade::create(kFadeSeconds, next, {204, 204, 204}));
}
