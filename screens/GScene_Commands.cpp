// Pause, and the ways off the play screen: back to the title (from the pause popup, or after a
// game over) and on to the next stage (after a clear). Leaving through the pause popup records
// nothing: no defeat, no statistics, the same stage next time.
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "screens/GScene.h"
#include "screens/PopupLayer.h"
#include "screens/Top.h"
#include "progress/StageSave.h"
#include "settings/Init.h"

namespace {

// Both ways back to the title leave the advertisements as the title menu expects them.
void adsForTheTitle() {
    Top::changeBanner();
    Init::setAdRectHidden();
    // At the review prompt's count the title menu shows the prompt instead of an interstitial.
    if (Init::getGameOverCnt() != Top::kReviewDueCount) Top::InterSDisp();
}

void showAtOnce(std::shared_ptr<ember::Scene> scene) {
    ember::Director::shared().replaceScene(ember::TransitionMoveInR::create(0.f, std::move(scene)));
}

}  // namespace

// During play the pause button's press. Once the stage has ended the key moves on instead
// (GScene_Back.cpp). An open popup answers the key itself (it is the newer of the two).
void GScene::keyBackClicked() {
    if (m_play.ended())
        backAfterTheEnd();
    else
        PauseCallback(nullptr);
}

void GScene::PauseCallback(ember::Node* /*sender*/) {
    if (!isTouchEnabled() || m_play.ended()) return;  // before the first tap is fine
    Init::playSEButton(Init::kButtonSound);
    openPause();
}

void GScene::openPause() {
    GScene* manager = sharedGameManager();
    manager->m_paused = true;
    ember::logInfo("0604 androidだけ設定");
    manager->m_gameOver = m_play.gameOver();
    manager->m_cleared = m_play.cleared();
    manager->m_started = m_play.started();
    manager->m_smallBoard = m_smallBoard;
    if (auto popup = PopupLayer::create()) addChild(popup, PopupLayer::kSceneZ);
}

void GScene::keepStage() { m_play.keepNow(); }

void GameManager::keepStageOn(ember::Node* top) {
    // Exactly the play screen, not a subclass of it, as reDispRectangleOn reads it.
    if (top && typeid(*top) == typeid(GScene)) static_cast<GScene*>(top)->keepStage();
}

void GameManager::AndroidTopCallback() {
    GScene::playSe(Init::kButtonSound);
    // The stage left through the pause popup is not resumed at the next launch.
    stagesave::drop();
    adsForTheTitle();
    GameManager* manager = sharedGameManager();
    manager->m_gameOver = manager->m_gameOver && !manager->m_paused;
    showAtOnce(Top::scene());
}

void GScene::TopCallback(ember::Node* /*sender*/) {
    if (!isTouchEnabled()) return;
    Init::playSEButton(Init::kButtonSound);
    if (!m_smallBoard) unschedule("scrollControl");
    adsForTheTitle();
    GScene* manager = sharedGameManager();
    manager->m_gameOver = m_play.gameOver() && !manager->m_paused;  // the title menu greets a game over
    showAtOnce(Top::scene());
}

void GScene::retryCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    Top::changeBanner();
    Init::setAdRectHidden();
    showAtOnce(GScene::scene());  // reads the stage the clear has already advanced
}
