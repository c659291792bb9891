// The hint: a flag on a hidden mine, paid for with a reward video the player agreed to watch.
// The host is polled, never waited for: the consent every 0.3 s, a watched video every 1.5 s.
#include "engine/base/Log.h"
#include "screens/GScene.h"
#include "screens/PopupLayer.h"
#include "rules/PopupTexts.h"
#include "platform/InterfaceJNI.h"
#include "settings/Init.h"

namespace {
constexpr const char* kConsentPoll = "HintOnceEXE";
constexpr const char* kVideoPoll = "showMovieEndProcess";
}  // namespace

void GScene::HintCallback(ember::Node* /*sender*/) {
    // Before the first open tap there is nothing to hint; after the end nothing to win.
    if (!isTouchEnabled() || !m_play.started() || m_play.ended()) return;
    if (chkFlagPresent() && !Init::getMovieYesFlg()) {
        schedule([this](float dt) { HintOnceEXE(dt); }, 0.3f, kConsentPoll);
        GScene* manager = sharedGameManager();
        manager->m_hintOpen = true;
        manager->m_hintKind = popuptext::kHintConsent;
        Init::playSEButton(Init::kButtonSound);
        if (auto popup = PopupLayer::create()) addChild(popup, PopupLayer::kSceneZ);
        return;
    }
    // Consent is stored: this run is the hint, and a poll left from an earlier request must not
    // run it a second time.
    unschedule(kConsentPoll);
    HintEXE();
}

void GScene::HintOnceEXE(float /*dt*/) {
    // A "no" leaves the poll running: a later yes still leads straight to the video.
    if (!Init::getMovieYesFlg()) return;
    // A popup opened in the gap after the yes (the pause): the hint waits until it is closed,
    // so no popup stacks on another.
    if (PopupLayer::isOpenOn(*this)) return;
    unschedule(kConsentPoll);
    HintEXE();
}

void GScene::HintEXE() {
    // A consent answered just before the last panel must not start a video over the result
    // sequence, nor open a hint popup in place of its first popup.
    if (m_play.ended()) return;
    GScene* manager = sharedGameManager();
    auto showPopup = [&](popuptext::HintKind kind) {
        manager->m_hintOpen = true;
        manager->m_hintKind = kind;
        if (auto popup = PopupLayer::create()) addChild(popup, PopupLayer::kSceneZ);
    };
    if (!chkFlagPresent()) {
        Init::playSEButton(Init::kButtonSound);
        showPopup(popuptext::kHintNothingLeft);
        return;
    }
    Init::playSEButton(Init::kButtonSound);
    if (InterfaceJNI::isNetConnected() != 1 || InterfaceJNI::isZaiko() != 1) {
        showPopup(popuptext::kHintNoVideo);
        return;
    }
    if (!Init::chkMovieEndTime()) {
        showPopup(popuptext::kHintWait);
        return;
    }
    ember::logInfo("0605 動作再生 start!!");
    InterfaceJNI::showMovieAd();
    ember::logInfo("0605 動作再生 start2!!");
}

void GScene::showMovieEndProcess(float /*dt*/) {
    if (InterfaceJNI::isMovieShow() != 1) return;
    InterfaceJNI::setMovieAdShowOFF();
    Init::setMovieEndTime();  // the 60-second wait before the next video starts now
    setFlagPresent();
}

void GScene::stopVideoPolls() {
    unschedule(kVideoPoll);
    unschedule(kConsentPoll);
}
