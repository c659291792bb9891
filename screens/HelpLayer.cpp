/*
 * Shows one how-to page at a time and rebuilds it in place on every turn. init draws the first
 * page; the arrow buttons pick a new page number, clear the old contents, draw again and then drop
 * unused textures. Clearing has to come before drawing, because showHowTo only adds nodes and
 * would otherwise stack a second page on the first. m_page is the only state that decides what is
 * drawn. The return button and the back key leave through the same handler, which replaces the
 * scene with the title.
 */
#include "screens/HelpLayer.h"

#include <cstdio>

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Transition.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenScene.h"
#include "screens/Top.h"
#include "rules/HowToPages.h"
#include "platform/LocalizedText.h"
#include "settings/Init.h"

namespace {
// A text line keeps this far from each side of its card, inside the card's frame and in line
// with the picture above it; a longer line is drawn smaller.
constexpr float kCardMargin = 40.f;
}

std::shared_ptr<HelpLayer> HelpLayer::create() { return screen::createInitialised<HelpLayer>(); }
std::shared_ptr<ember::Scene> HelpLayer::scene() { return screen::sceneWith<HelpLayer>(); }

bool HelpLayer::init() {
    if (!Layer::init()) return false;
    auto& director = ember::Director::shared();
    // The clear step takes this layer away again; the black then comes from the clear colour.
    addChild(ember::ColorLayer::create({0, 0, 0, 255}));
    director.setClearColor({0.f, 0.f, 0.f, 1.f});
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Both values must be set before clearDisp and showHowTo, which place everything by them.
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    m_page = 1;
    clearDisp();
    showHowTo();
    return true;
}

// Clears by tag: only a child tagged kZPage would stay. Page elements and the menu carry kTagPage
// and the window kTagWindow, so they all go, and a fresh window is added for the next page.
void HelpLayer::clearDisp() {
    // From the last added to the first, so removing never skips a child.
    const auto& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        // The list is live and shrinks during the loop, so the index is checked again in case a
        // removal took more than one child.
        if (i >= children.size()) continue;
        if (children[i]->getTag() != kZPage) removeChild(children[i].get(), true);
    }
    m_window = screen::picture("tovik_menu_window_b.png");
    m_window->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(m_window, kZPage, kTagWindow);
}

void HelpLayer::addPageElement(const std::shared_ptr<ember::Node>& node) { addChild(node, kZPage, kTagPage); }

void HelpLayer::showHowTo() {
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float cx = ox + m_visibleSize.width / 2, cy = oy + m_visibleSize.height / 2;

    auto background = screen::picture("bg01.png");
    background->setPosition(cx, cy);
    addPageElement(background);
    auto panel = screen::picture("record2.png");
    panel->setPosition(cx, cy - 70);
    addPageElement(panel);
    const bool japanese = isJapaneseText();
    auto picture = screen::picture(howto::imageName(m_page, japanese).c_str());
    picture->setPosition(cx, cy - 70);
    addPageElement(picture);

    // A page without text gives null here and shows its illustration alone.
    if (const howto::Lines* lines = howto::linesOf(m_page, japanese)) {
        const char* font = japanese ? "mine_howto.fnt" : "mine_howto_english.fnt";
        std::shared_ptr<ember::Label> labels[howto::kLinesPerPage];
        const float room = panel->getContentSize().width - 2 * kCardMargin;
        for (int i = 0; i < howto::kLinesPerPage; ++i) {
            labels[i] = ember::Label::createWithBMFont((*lines)[i], font);
            const float width = labels[i]->getContentSize().width;
            // Shrinks only lines that are too long. On a card 600 wide the room is 520, so a line
            // of 650 is scaled to 0.8 and one of 500 stays as it is. The test for positive room
            // keeps a very narrow card from giving a zero or negative scale.
            if (width > room && room > 0) labels[i]->setScale(room / width);
        }
        // The first line's height spaces all three. With a height of 40 the centres lie 255, 312
        // and 368 below the middle of the screen.
        const float h = labels[0]->getContentSize().height;
        labels[0]->setPosition(cx, cy + 2 * h + 5 - 340);
        labels[1]->setPosition(cx, cy + h / 2 + 8 - 340);
        labels[2]->setPosition(cx, cy - h / 2 - 8 - 340);
        for (auto& label : labels) addPageElement(label);
    }

    auto back = screen::button("return.png", [this](ember::Node* sender) { zukanCloseCallBack2(sender); });
    // The advertisement offset lifts the button from the bottom edge; half its own size keeps it
    // wholly on the screen.
    back->setPosition(ox + back->getContentSize().width / 2,
                      oy + static_cast<float>(ScreenServices::getAdOffsetY()) + back->getContentSize().height / 2);
    auto left = screen::button("tovik_menu_left.png", [this](ember::Node* sender) { zukanLeftCallback(sender); });
    left->setPosition(ox + left->getContentSize().width / 2, cy);
    auto right = screen::button("tovik_menu_right.png", [this](ember::Node* sender) { zukanRightCallback(sender); });
    right->setPosition(ox + m_visibleSize.width - right->getContentSize().width / 2, cy);
    auto menu = ember::Menu::create({back, left, right});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(screen::kCoverMenuPriority);
    addChild(menu, kZMenu, kTagPage);
}

bool HelpLayer::onTouchBegan(ember::Touch& /*touch*/) { return true; }
void HelpLayer::onTouchEnded(ember::Touch& /*touch*/) {}

void HelpLayer::zukanRightCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    m_page = howto::right(m_page);
    clearDisp();
    showHowTo();
    forgetPagesLeft();
}

void HelpLayer::zukanLeftCallback(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    m_page = howto::left(m_page);
    clearDisp();
    showHowTo();
    forgetPagesLeft();
}

// Call this after the new page is built. By then the images both pages share are in use again and
// stay loaded, while the old illustration has lost its sprite.
void HelpLayer::forgetPagesLeft() {
    // The page turned from is drawn no more: its illustration (a large picture) leaves memory now,
    // not when the screen goes; turning back decodes it again (a few milliseconds).
    ember::TextureCache::shared().removeUnusedTextures();
}

void HelpLayer::keyBackClicked() { zukanCloseCallBack2(nullptr); }

// The back key passes null as the sender, so the handler must not use it.
void HelpLayer::zukanCloseCallBack2(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    ember::Director::shared().replaceScene(ember::TransitionMoveInR::create(0, Top::scene()));
    Top::InterSDisp();
}
