// The popup layer: building it, its touches, and the pause popup.
#include "screens/PopupLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/GameManager.h"
#include "screens/ScreenScene.h"
#include "rules/PopupTexts.h"
#include "settings/Init.h"

// What the popup shows is decided during creation from the shared manager's fields, so the caller
// fills those in first, as the result sequence does before it asks for a popup.
std::shared_ptr<PopupLayer> PopupLayer::create() { return screen::createInitialised<PopupLayer>(); }

namespace {
// The consent request, which answers only through its buttons.
bool consentOpen(const GameManager& manager) {
    // Both fields are needed: closing by tap clears m_hintOpen but leaves m_hintKind, which alone
    // could still name an earlier consent popup.
    return manager.m_hintOpen && manager.m_hintKind == popuptext::kHintConsent;
}
}  // namespace

// Looks only at the screen's direct children, not deeper in the tree.
bool PopupLayer::isOpenOn(const ember::Node& screen) {
    for (const auto& child : screen.getChildren())
        if (dynamic_cast<const PopupLayer*>(child.get())) return true;
    return false;
}

PopupLayer::~PopupLayer() = default;

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    // Lets the play screen tell which fingers were down before the popup. A finger recorded at
    // count 3 no longer matches once this makes it 4, so its lift opens no panel.
    ++GameManager::sharedGameManager()->m_popupsOpened;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    auto& director = ember::Director::shared();
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    auto dimmer = ember::ColorLayer::create({0, 0, 0, 138}, m_visibleSize.width, m_visibleSize.height);
    dimmer->setPosition(m_visibleOrigin.x, m_visibleOrigin.y);
    addChild(dimmer, kZ, kTagDimmer);

    const GameManager* manager = GameManager::sharedGameManager();
    // The order is a ranking: pause comes before a hint, and a result popup is what remains when
    // neither flag is set. A flag left set would therefore make the next popup show the wrong
    // contents.
    if (manager->m_paused)
        showPauseDisp();
    else if (manager->m_hintOpen)
        showHintDisp();
    else
        showPerformanceDisp();
    return true;
}

bool PopupLayer::onTouchBegan(ember::Touch& /*touch*/) {
    GameManager* manager = GameManager::sharedGameManager();
    // The pause and consent popups answer only through their buttons.
    if (manager->m_paused || consentOpen(*manager)) return true;
    closeByTap();
    return true;  // the closing touch reaches nothing below
}

void PopupLayer::onTouchEnded(ember::Touch& /*touch*/) {}

// The focused buttons get the key first. True is returned for every key, including those that do
// nothing here.
bool PopupLayer::onKeyDown(ember::Key key) {
    if (m_focus.handle(key)) return true;
    // A popup that closes on any tap closes on Enter; the pause and consent popups have buttons.
    const GameManager* manager = GameManager::sharedGameManager();
    if (key == ember::Key::Select && !manager->m_paused && !consentOpen(*manager)) closeByTap();
    return true;
}

// m_popupClosed is what the result sequence polls before it shows its next popup or the result
// screen. The flags are written before the layer is removed.
void PopupLayer::closeByTap() {
    GameManager* manager = GameManager::sharedGameManager();
    manager->m_popupClosed = true;
    manager->m_hintOpen = false;
    close();
}

bool PopupLayer::onScrollWheel(ember::Vec2 /*point*/, ember::Vec2 /*delta*/) { return true; }

// Back takes the way out that fits the popup: it resumes a paused game, runs the consent popup's
// close handler, or closes the others as a tap would.
void PopupLayer::keyBackClicked() {
    const GameManager* manager = GameManager::sharedGameManager();
    if (manager->m_paused)
        pauseCloseCallBack(nullptr);
    else if (consentOpen(*manager))
        movieConfirmCloseCallBack(nullptr);
    else
        closeByTap();
}

bool PopupLayer::isTouchInside(ember::Touch& /*touch*/) { return false; }

void PopupLayer::close() {
    auto self = shared_from_this();  // the layer outlives its own removal until this returns
    removeFromParent(true);
}

// Adds the window once; a repeated call finds it by its tag and leaves it alone.
void PopupLayer::addWindow() {
    if (getChildByTag(kTagWindow)) return;
    auto window = ember::Sprite::create("tovik_menu_window_b.png");
    window->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2);
    addChild(window, kZ, kTagWindow);
    m_window = window;
}

// Only makes the labels, in the order of the texts. They are not on the layer yet, so a caller can
// measure them before placing each with addLine.
std::vector<std::shared_ptr<ember::Label>> PopupLayer::makeLines(const std::vector<std::string>& texts,
                                                                  const char* font) {
    std::vector<std::shared_ptr<ember::Label>> lines;
    lines.reserve(texts.size());
    for (const std::string& text : texts) lines.push_back(ember::Label::createWithBMFont(text, font));
    return lines;
}

void PopupLayer::addLine(const std::shared_ptr<ember::Label>& line, float x, float y) {
    line->setPosition(x, y);
    addChild(line, kZ, kTagText);
}

void PopupLayer::showPauseDisp() {
    const float x = m_visibleOrigin.x + m_visibleSize.width / 2;
    const float base = m_visibleOrigin.y + m_visibleSize.height / 2;
    auto toTitle = ember::MenuItemImage::create("pause_button_title.png", "pause_button_title.png",
                                                [this](ember::Node* sender) { pauseYesCallBack(sender); });
    auto toGame = ember::MenuItemImage::create("pause_button_game.png", "pause_button_game.png",
                                               [this](ember::Node* sender) { pauseCloseCallBack(sender); });
    // The title button's height places both buttons. At a height of 100 their centres lie 70 above
    // and 70 below the middle, which leaves a gap of 40 between buttons of equal height.
    const float hT = toTitle->getContentSize().height;
    toTitle->setPosition(x, base - hT / 2 - 20);
    toGame->setPosition(x, base + hT / 2 + 20);  // back to the game is the upper one
    auto menu = ember::Menu::create({toTitle, toGame});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kMenuPriority);
    addChild(menu, kZ);
}

void PopupLayer::pauseYesCallBack(ember::Node* /*sender*/) {
    GameManager::AndroidTopCallback();
    close();
}

void PopupLayer::pauseCloseCallBack(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    // Cleared before closing, because the next popup's init reads this flag first and would show
    // the pause buttons again.
    GameManager::sharedGameManager()->m_paused = false;
    close();
}
