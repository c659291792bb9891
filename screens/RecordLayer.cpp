// The record screen: its frame (title lines, heading, arrows, return) and the page turns.
#include "screens/RecordLayer.h"

#include <cstdio>

#include "data/Title.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Transition.h"
#include "screens/GameManager.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "screens/Top.h"
#include "rules/CountedText.h"
#include "rules/Modes.h"
#include "rules/RecordPages.h"
#include "platform/InterfaceJNI.h"
#include "platform/LocalizedText.h"
#include "settings/Init.h"

namespace {
// Builds the record screen for the mode and page kind held in the game manager, and moves between
// pages by replacing the whole scene. The layer's init draws the frame, then hands over to
// showRecord or showPerformance for the body. An arrow press asks the record rules for the
// neighbouring page and passes it to turnTo, which stores it in the manager and builds the next
// scene from there. A built layer therefore keeps the page it was made with.
constexpr float kHeadingMargin = 20.f;  // kept free on each side of a page heading

record::Page currentPage() {
    const GameManager* manager = GameManager::sharedGameManager();
    return {manager->m_mode, manager->m_recordPage};
}

// The page must be stored before RecordLayer::scene() is called, because the new layer reads it
// back through currentPage(); in the other order it would show the old page again. m_mode is the
// manager's own field, so a turn also changes the mode for whatever reads it next.
void turnTo(record::Page page, bool fromRight) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->m_mode = page.mode;
    manager->m_recordPage = static_cast<uint8_t>(page.kind);
    auto next = RecordLayer::scene();
    auto& director = ember::Director::shared();
    if (fromRight)
        director.replaceScene(ember::TransitionMoveInR::create(0, next));
    else
        director.replaceScene(ember::TransitionMoveInL::create(0, next));
}
}  // namespace

std::shared_ptr<RecordLayer> RecordLayer::create() { return screen::createInitialised<RecordLayer>(); }
std::shared_ptr<ember::Scene> RecordLayer::scene() { return screen::sceneWith<RecordLayer>(); }

bool RecordLayer::init() {
    if (!Layer::init()) return false;
    auto& director = ember::Director::shared();
    addChild(ember::ColorLayer::create({0, 0, 0, 255}), 0);
    director.setClearColor({0.f, 0.f, 0.f, 1.f});
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float cx = ox + m_visibleSize.width / 2, h = m_visibleSize.height;

    auto background = screen::picture("bg01.png");
    background->setPosition(cx, oy + h / 2);
    addChild(background, 1);
    auto top = screen::picture("record1.png");
    top->setPosition(cx, oy + h - 112);
    addText(top);
    auto panel = screen::picture("record2.png");
    panel->setPosition(cx, oy + h / 2 - 70);
    addText(panel);

    addTitleLines();
    // Set before addMenu(), which passes it to arrowsFor() to decide which arrows exist.
    m_crazyOpen = Init::reviewUnlocked() ? 1 : 0;
    addMenu();
    addHeading();
    const uint8_t page = GameManager::sharedGameManager()->m_recordPage;
    if (page == record::kStatisticsPage) showRecord();
    if (page == record::kAchievementPage) showPerformance();
    return true;
}

// Many nodes share this tag, so it marks a group and cannot pick out one label.
void RecordLayer::addText(const std::shared_ptr<ember::Node>& node) { addChild(node, 1, kTagText); }

void RecordLayer::addTitleLines() {
    const float cx = m_visibleOrigin.x + m_visibleSize.width / 2, top = m_visibleOrigin.y + m_visibleSize.height;
    const int titleNo = GameManager::getTitleNo();
    const int points = GameManager::getPoint();
    Title titles(1);
    auto name = ember::Label::createWithBMFont(titles.getTitle(titleNo), "mine_record_title.fnt");
    auto sub = ember::Label::createWithBMFont(titles.getTitleSub(titleNo), "mine_record_title.fnt");
    name->setColor({240, 255, 77});
    // The two labels are centred on cx as a pair, not one by one, so their lengths may differ.
    screen::placePairCentred(*name, *sub, cx, top - 70);
    addText(name);
    addText(sub);

    // "Next title in 30 points" (the unit's form for 1 in English; "point" glued on in Japanese).
    char next[256];
    const int missing = titles.getNextPoint(titleNo, points);
    // snprintf keeps at most 255 bytes and the terminator, so a longer translation is cut and does
    // not overrun the buffer.
    std::snprintf(next, sizeof next, "%s %s", LocalizedText("KEYNEXTTITLEMES").c_str(),
                  countedtext::withUnit(missing, "KEYNEXTTITLEUNIT", LocalizedText).c_str());
    auto nextLine = ember::Label::createWithBMFont(next, "mine_record_next.fnt");
    nextLine->setPosition(cx, top - 150);
    addText(nextLine);
}

void RecordLayer::addMenu() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    auto menu = ember::Menu::create();
    auto back = screen::button("return.png", [this](ember::Node* sender) { topCallback(sender); });
    // Adding half the picture's size rests the button against the left edge and keeps it clear of
    // the ad offset below. A 100 by 80 button with an offset of 50 has its centre at (50, 90) from
    // the visible origin.
    back->setPosition(ox + back->getContentSize().width / 2,
                      oy + static_cast<float>(getAdOffsetY()) + back->getContentSize().height / 2);
    menu->addItem(back);
    // An arrow that leads nowhere is left out altogether, so the turn callbacks do not test for
    // the ends themselves.
    const record::Arrows arrows = record::arrowsFor(currentPage(), m_crazyOpen != 0);
    if (arrows.right) {
        auto right = screen::button("tovik_menu_right.png", [this](ember::Node* sender) { zukanNextCallback(sender); });
        right->setPosition(ox + w - right->getContentSize().width / 2, oy + h / 2);
        menu->addItem(right);
    }
    if (arrows.left) {
        auto left = screen::button("tovik_menu_left.png", [this](ember::Node* sender) { zukanPrevCallback(sender); });
        left->setPosition(ox + left->getContentSize().width / 2, oy + h / 2);
        menu->addItem(left);
    }
    menu->setPosition(0, 0);
    // This is the priority the popups' buttons use, -130, which comes before the engine's menus at
    // -128.
    menu->setHandlerPriority(screen::kCoverMenuPriority);
    addChild(menu, 1, kTagMenu);
}

void RecordLayer::addHeading() {
    const record::Page page = currentPage();
    // A mode without achievements has only its statistics page.
    const bool statistics = page.kind == record::kStatisticsPage || !modes::of(page.mode).hasAchievements;
    const std::string text = std::string(record::modeName(page.mode)) +
                             LocalizedText(statistics ? "KEYRECORD" : "KEYACHIEVMENT");
    auto heading = ember::Label::createWithBMFont(text, "mine_record_title2.fnt");
    // The longest heading ("NORMAL ACHIEVEMENTS") is wider than the screen in this font: it
    // shrinks to fit rather than run off both edges.
    const float room = m_visibleSize.width - 2 * kHeadingMargin;
    const float width = heading->getContentSize().width;
    // Only a heading that is too wide is scaled: on a visible width of 640 the room is 600, so a
    // heading 800 wide is drawn at 0.75.
    if (width > room) heading->setScale(room / width);
    heading->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height - 300);
    addText(heading);
}

bool RecordLayer::onTouchBegan(ember::Touch& /*touch*/) { return true; }
void RecordLayer::onTouchEnded(ember::Touch& /*touch*/) {}
// The achievement list has this layer as its delegate, so both scroll hooks must exist, though the
// screen has nothing to update when the list moves.
void RecordLayer::scrollViewDidScroll(ember::ScrollView* /*view*/) {}
void RecordLayer::scrollViewDidZoom(ember::ScrollView* /*view*/) {}

void RecordLayer::zukanNextCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    // The same m_crazyOpen value chose the arrows, so the arrow and the page it leads to follow
    // one setting even if the unlock changes meanwhile.
    turnTo(record::next(currentPage(), m_crazyOpen != 0), true);
}

void RecordLayer::zukanPrevCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    turnTo(record::previous(currentPage()), false);
}

// Null will do as the sender, since topCallback ignores it.
void RecordLayer::keyBackClicked() { topCallback(nullptr); }

void RecordLayer::topCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    ember::Director::shared().replaceScene(ember::TransitionMoveInR::create(0, Top::scene()));
    Top::InterSDisp();
}
