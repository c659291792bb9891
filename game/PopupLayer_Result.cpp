// The result popups: an achievement unlocked, the points earned, a title gained.
#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/GScene.h"
#include "game/PopupLayer.h"
#include "platform/LocalizedText.h"

namespace {
constexpr int kPopupZ = 40;
constexpr int kTagDimmer = 40;
constexpr int kTagText = 41;
constexpr int kTagWindow = 46;
// A value of m_popupPoint that selects the two-line summary instead of being shown as points.
constexpr int kPointsSummaryMark = 999999;
}  // namespace

std::shared_ptr<PopupLayer> PopupLayer::create() {
    auto layer = std::make_shared<PopupLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(-129);
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    auto& director = ember::Director::shared();
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    auto dimmer = ember::ColorLayer::create({0, 0, 0, 138}, m_visibleSize.width, m_visibleSize.height);
    dimmer->setPosition(m_visibleOrigin.x, m_visibleOrigin.y);
    addChild(dimmer, kPopupZ, kTagDimmer);
    showPerformanceDisp();
    return true;
}

// Builds the text from the game manager's popup fields. init() calls it, so those fields must be
// filled in before create().
void PopupLayer::showPerformanceDisp() {
    const GScene* manager = GScene::sharedGameManager();
    const float x = m_visibleOrigin.x + m_visibleSize.width / 2;
    const float base = m_visibleOrigin.y + m_visibleSize.height / 2;
    if (!getChildByTag(kTagWindow)) {
        auto window = ember::Sprite::create("tovik_menu_window_b.png");
        if (window) {
            window->setPosition(x, base);
            addChild(window, kPopupZ, kTagWindow);
        }
    }
    const bool japanese = isJapaneseText();
    const char* font = japanese ? "mine_stageclearAchivment.fnt" : "mine_stageclearAchivment_english.fnt";
    // Adds one centred line and returns its label, so the caller can measure the height and move
    // it afterwards.
    auto line = [&](const std::string& text, float y) {
        auto label = ember::Label::createWithBMFont(text, font);
        label->setPosition(x, y);
        addChild(label, kPopupZ, kTagText);
        return label;
    };
    char buffer[256];
    // Kind 1 is tested first again inside, so it wins even when the points hold the summary mark.
    if (manager->m_popupKind == 1 || manager->m_popupPoint == kPointsSummaryMark) {
        std::string a, b;
        if (manager->m_popupKind == 1) {
            a = LocalizedText("KEYGETTITLE");
            b = manager->m_popupText;
        } else {
            a = manager->m_popupText;
            std::snprintf(buffer, sizeof buffer, "%d", manager->m_popupTotal);
            b = buffer;
        }
        // The height is known only once the label exists, so the line starts at y 0 and is then
        // moved. With a height of 40 the two lines sit at base + 40 and base - 40.
        auto first = line(a, 0);
        const float hA = first->getContentSize().height;
        first->setPosition(x, base + hA);
        line(b, base - hA);
        return;
    }
    const int mode = manager->m_mode;
    // Any mode other than 1 or 2 reads as HARD.
    const char* m = mode == 1 ? "EASY" : mode == 2 ? "NORMAL" : "HARD";
    std::snprintf(buffer, sizeof buffer, japanese ? "%s%s" : "%s %s", m, LocalizedText("KEYGETPER1").c_str());
    // The first line's height spaces all four. At 30 the Japanese lines sit at +60, +30, 0 and -60
    // from base, the others at +60, +30, -30 and -90.
    auto first = line(buffer, 0);
    const float h1 = first->getContentSize().height;
    first->setPosition(x, base + 2 * h1);
    line(LocalizedText("KEYGETPER11"), base + h1);
    line(manager->m_popupText, japanese ? base : base - h1);
    if (japanese)
        std::snprintf(buffer, sizeof buffer, "%dpoint%s", manager->m_popupPoint, LocalizedText("KEYGETPER2").c_str());
    else
        std::snprintf(buffer, sizeof buffer, "Get %dPoints.", manager->m_popupPoint);
    line(buffer, japanese ? base - 2 * h1 : base - 3 * h1);
}

// The manager's flags are set before the removal, which may drop the last reference to this layer;
// nothing after it may touch a member.
bool PopupLayer::onTouchBegan(ember::Touch& /*touch*/) {
    GScene* manager = GScene::sharedGameManager();
    manager->m_popupClosed = true;
    manager->m_hintOpen = false;
    removeFromParentAndCleanup(true);
    return true;
}

// The popup already closed when the touch began, so the release has nothing left to do.
void PopupLayer::onTouchEnded(ember::Touch& /*touch*/) {}
