// The title menu's screen and its buttons.
#include "screens/Top.h"

#include <vector>

#include "data/Title.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Transition.h"
#include "screens/GScene.h"
#include "screens/HelpLayer.h"
#include "screens/RecordLayer.h"
#include "screens/ReviewLayer.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "platform/InterfaceJNI.h"
#include "rules/Modes.h"
#include "rules/TitleMenu.h"
#include "settings/Init.h"

namespace {
constexpr const char* kTitleFont = "mine_title_font_white.fnt";

// The move-in has zero length, so the next screen replaces the menu without a visible slide. The
// caller has already built the next scene by the time this runs, so anything that scene reads
// while being built must be set beforehand.
void replaceWith(std::shared_ptr<ember::Scene> next) {
    ember::Director::shared().replaceScene(ember::TransitionMoveInR::create(0, std::move(next)));
}
}  // namespace

Top::~Top() = default;

std::shared_ptr<Top> Top::create() { return screen::createInitialised<Top>(); }
std::shared_ptr<ember::Scene> Top::scene() { return screen::sceneWith<Top>(); }

// Builds the menu from back to front: black ground at z 0, then background, title picture, labels
// and buttons at z 1. Nodes sharing z 1 rely on the order they are added, so the background has to
// go in first. Only a failing Layer::init() makes this return false.
bool Top::init() {
    if (!Layer::init()) return false;
    auto& director = ember::Director::shared();
    director.setClearColor({0.f, 0.f, 0.f, 1.f});
    const ember::Size size = director.getVisibleSize();
    const ember::Vec2 origin = director.getVisibleOrigin();
    const float cx = origin.x + size.width / 2, cy = origin.y + size.height / 2;

    addChild(ember::ColorLayer::create({0, 0, 0, 255}), 0);
    auto background = screen::picture("bg01.png");
    background->setPosition(cx, cy);
    addChild(background, 1);

    // After a game over the picture slides down from the top edge to its place.
    auto picture = screen::picture("mine_title.png");
    const ember::Vec2 place{cx, cy + 330};
    // The flag is only read here, not cleared; the splash sets it to false before it builds the
    // first menu, so a launch takes the else branch.
    if (GScene::sharedGameManager()->m_gameOver) {
        // The start puts the picture's top edge 25 below the visible top: with origin 0, height
        // 960 and a picture 200 high, its centre starts at 835 and moves to 810 in 0.2 s.
        picture->setPosition(cx, origin.y + size.height - picture->getContentSize().height / 2 - 25);
        picture->runAction(ember::MoveTo::create(0.2f, place));
    } else {
        picture->setPosition(place);
    }
    addChild(picture, 1, kTagTitlePicture);

    addTitleLabels(cx, cy);
    // The bottom row's baseline is the visible bottom raised by the banner's height; a new banner
    // height takes effect when the next menu is built.
    addMenu(cx, cy, origin.y + static_cast<float>(RecordLayer::getAdOffsetY()));

    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);  // for the keyboard's focus; the back key does nothing here
    return true;
}

void Top::addTitleLabels(float cx, float cy) {
    // One title number picks both the name and its subtitle, so the two labels belong to the same
    // title.
    const int titleNo = GScene::getTitleNo();
    Title titles(1);
    auto name = ember::Label::createWithBMFont(titles.getTitle(titleNo), kTitleFont);
    auto sub = ember::Label::createWithBMFont(titles.getTitleSub(titleNo), kTitleFont);
    name->setColor({0, 100, 204});
    sub->setColor({51, 51, 51});
    screen::placePairCentred(*name, *sub, cx, cy + 100);
    addChild(name, 1, kTagTitleName);
    addChild(sub, 1, kTagTitleSub);
}

void Top::addMenu(float cx, float cy, float bottom) {
    // Turns a member function into a menu callback. It captures a plain pointer to this layer,
    // which holds because the buttons live in a menu that is the layer's own child; such a button
    // must not be handed to anything that outlives it.
    auto onThis = [this](void (Top::*method)(ember::Node*)) {
        return [this, method](ember::Node* sender) { (this->*method)(sender); };
    };
    auto menu = ember::Menu::create();
    // The mode buttons come first because their row count decides where RECORD goes: unlocking a
    // mode that opens a new row moves RECORD down with it.
    const int modeRows = addModeButtons(*menu, cx, cy);
    // RECORD stands on the row after the modes' last.
    auto record = screen::button("mine_button_record.png", onThis(&Top::startRecord));
    record->setPosition(cx, cy - titlemenu::rowDown(modeRows));

    // The bottom row stands just above the banner.
    auto howto = screen::button("howto.png", onThis(&Top::startHowto));
    const float howtoHeight = howto->getContentSize().height;
    howto->setPosition(cx - 130, bottom + howtoHeight / 2);
    auto recommend = screen::button("recommend.png", onThis(&Top::startOsusume));
    recommend->setPosition(cx, bottom + recommend->getContentSize().height / 2);
    // The toggle's index moves by itself on a tap; index 1 is "on".
    auto sound = ember::MenuItemToggle::create([](ember::Node*) { saveSoundOnOff(); },
                                               {screen::button("sound_off.png", nullptr),
                                                screen::button("sound_on.png", nullptr)});
    // The starting index must come from the stored switch: a tap then flips the index and the
    // stored value together, and they stay in step only if they began equal. The image order
    // above, off then on, has to match these indices.
    sound->setSelectedIndex(isSoundOnOff() ? 1 : 0);
    sound->setPosition(cx + 130, bottom + howtoHeight / 2);  // aligned on the HOW TO button

    for (const auto& item : std::initializer_list<ember::MenuItemPtr>{record, howto, recommend, sound})
        menu->addItem(item);
    menu->setPosition(0, 0);

    // Tests for equality, not "at least": saveGameOverCnt() holds the count at 20, so each fresh
    // menu brings the prompt back until something else changes the count. At 19 or 21 there is
    // none.
    if (Init::getGameOverCnt() == kReviewDueCount)
        if (auto review = ReviewLayer::create()) addChild(review, kReviewZ, kTagReview);
    addChild(menu, 1, kTagMenu);
}

int Top::addModeButtons(ember::Menu& menu, float cx, float cy) {
    const std::vector<const modes::Mode*> open = modes::openRows(Init::reviewUnlocked());
    for (size_t i = 0; i < open.size(); ++i) {
        // The callback keeps the id by value, since the list of open modes is gone once this
        // method returns.
        const int id = open[i]->id;
        auto item = screen::button(open[i]->titleButton, [this, id](ember::Node*) { startMode(id); });
        // HARD stands centred alone until CRAZY joins it on its right.
        const titlemenu::Offset at = titlemenu::modeButton(i, open.size(), item->getContentSize().width);
        item->setPosition(cx + at.dx, cy + at.dy);
        menu.addItem(item);
    }
    return titlemenu::rowsFor(open.size());
}

bool Top::onTouchBegan(ember::Touch& /*touch*/) { return true; }

void Top::startMode(int mode) {
    Init::playSEButton(Init::kButtonSound);
    // The mode is passed through the shared manager, so it must be set before GScene::scene()
    // builds the play screen.
    GScene::sharedGameManager()->m_mode = mode;
    replaceWith(GScene::scene());
}

void Top::startEasy(ember::Node*) { startMode(1); }
void Top::startNormal(ember::Node*) { startMode(2); }
void Top::startHard(ember::Node*) { startMode(3); }
void Top::startCrazy(ember::Node*) { startMode(4); }

void Top::startRecord(ember::Node*) {
    Init::playSEButton(Init::kButtonSound);
    GScene* manager = GScene::sharedGameManager();
    // Resets the shared mode and page so that the record screen opens at mode 1, page 0, whichever
    // mode was played last. The previous m_mode is lost, and both values must be in place before
    // the scene is built.
    manager->m_mode = 1;
    manager->m_recordPage = 0;
    replaceWith(RecordLayer::scene());
}

void Top::startHowto(ember::Node*) {
    Init::playSEButton(Init::kButtonSound);
    replaceWith(HelpLayer::scene());
}

void Top::startOsusume(ember::Node*) {
    Init::playSEButton(Init::kButtonSound);
    // No scene is replaced here: the host is asked to show its wall and this menu stays the
    // running scene.
    InterfaceJNI::imobileWallAdDisp();
}
