#include "screens/ReviewLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Transition.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "screens/Top.h"
#include "rules/StoreLink.h"
#include "platform/InterfaceJNI.h"
#include "platform/LocalizedText.h"
#include "settings/Init.h"

namespace {
// "Never" and "write" answer for good; the counter then counts on from here and never meets
// the due count again.
constexpr int kAnsweredCount = 21;
}  // namespace

ReviewLayer::~ReviewLayer() = default;

std::shared_ptr<ReviewLayer> ReviewLayer::create() { return screen::createInitialised<ReviewLayer>(); }

bool ReviewLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    auto& director = ember::Director::shared();
    director.setClearColor({0.f, 0.f, 0.f, 1.f});
    const ember::Size size = director.getVisibleSize();
    const ember::Vec2 origin = director.getVisibleOrigin();

    auto background = screen::picture("bg01.png");
    background->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(background, 1);
    // Under the show-all policy the visible origin is (0, 0), so the prompt is placed from the
    // visible size alone.
    auto panel = screen::picture(LocalizedText("KEYREVIEWBACK"));
    panel->setPosition(size.width / 2, size.height / 2 + 220);
    addChild(panel, kZ);

    struct Answer {
        const char* key;
        void (ReviewLayer::*callback)(ember::Node*);
    };
    const Answer answers[3] = {{"KEYREVIEW1", &ReviewLayer::ReviewDispCallback},
                               {"KEYREVIEW2", &ReviewLayer::NoDispCallback},
                               {"KEYREVIEW3", &ReviewLayer::AfterDispCallback}};
    for (int i = 0; i < 3; ++i) {
        auto method = answers[i].callback;
        auto item = screen::button(LocalizedText(answers[i].key), [this, method](ember::Node* s) { (this->*method)(s); });
        const float h = item->getContentSize().height;
        const float y = i == 0 ? size.height / 2 - 170 : i == 1 ? size.height / 2 - 160 - h - 60
                                                                : size.height / 2 - 210 - 2 * h - 70;
        item->setPosition(size.width / 2, y);
        auto menu = ember::Menu::create({item});
        menu->setHandlerPriority(screen::kCoverMenuPriority);
        menu->setPosition(0, 0);
        addChild(menu, kZ);
    }
    return true;
}

bool ReviewLayer::onTouchBegan(ember::Touch& /*touch*/) { return true; }

// The back key closes the prompt without an answer: the counter stays at the due count, so the
// prompt comes back at the next visit to the title menu, as any unanswered prompt does.
void ReviewLayer::keyBackClicked() {
    Init::playSEButton(Init::kButtonSound);
    removeFromParent(true);
}

void ReviewLayer::ReviewDispCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    Init::setGameOverCnt(kAnsweredCount);
    Init::setOpenClear(Init::kOpenByReview, 1);  // writing a review opens CRAZY
    // The title menu may hold the last reference to this layer; the menu keeps it alive until
    // this callback returns.
    removeFromParent(true);
    // The host opens the store page on this command.
    InterfaceJNI::sendCommand(InterfaceJNI::kReviewVerb, store::reviewLink(InterfaceJNI::isAndroidPackageName()));
    if (InterfaceJNI::isAndroidPackageName() != 0) {
        // A fresh title menu, so the CRAZY button shows at once.
        ember::Director::shared().replaceScene(ember::TransitionFade::create(1.0f, Top::scene(), {0, 0, 0}));
    } else {
        ember::logInfo("アプリ終了！！");
        ember::Director::shared().end();
    }
}

void ReviewLayer::NoDispCallback(ember::Node* /*sender*/) {
    Init::setGameOverCnt(kAnsweredCount);
    Init::playSEButton(Init::kButtonSound);
    removeFromParent(true);
}

void ReviewLayer::AfterDispCallback(ember::Node* /*sender*/) {
    Init::setGameOverCnt(0);
    Init::playSEButton(Init::kButtonSound);
    removeFromParent(true);
}
