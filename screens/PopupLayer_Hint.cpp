// The hint popups: the consent request with its two buttons, and the three that a tap closes.
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "screens/GameManager.h"
#include "screens/PopupLayer.h"
#include "rules/PopupTexts.h"
#include "platform/LocalizedText.h"
#include "settings/Init.h"

// Builds a hint popup around the centre of the visible area: the window first, then the text lines
// for the manager's m_hintKind, then, for consent alone, a yes and a no button. Both buttons clear
// m_hintOpen and close the layer; yes also stores the movie flag. The other kinds return before
// the buttons and wait for a tap.
void PopupLayer::showHintDisp() {
    addWindow();
    const bool japanese = isJapaneseText();
    const char* font = japanese ? "mine_hintmovie.fnt" : "mine_hintmovie_english.fnt";
    const int kind = GameManager::sharedGameManager()->m_hintKind;
    const int secondsLeft = kind == popuptext::kHintWait ? Init::getMoviePlayOKZanTime() : 0;
    const auto lines = makeLines(popuptext::hintLines(kind, japanese, secondsLeft, LocalizedText), font);
    if (lines.empty()) return;

    const float x = m_visibleOrigin.x + m_visibleSize.width / 2;
    const float base = m_visibleOrigin.y + m_visibleSize.height / 2;
    const float h1 = lines[0]->getContentSize().height;
    if (lines.size() == 4) {
        // The offsets mirror each other about base and use the first line's height for all four:
        // with h1 = 40 they are +85, +28, -28 and -85.
        const float ys[] = {base + 2 * h1 + 5, base + h1 / 2 + 8, base - h1 / 2 - 8, base - 2 * h1 - 5};
        for (size_t i = 0; i < 4; ++i) addLine(lines[i], x, ys[i]);
    } else {
        addLine(lines[0], x, base + h1);
        if (lines.size() > 1) addLine(lines[1], x, base - h1 / 2);
    }
    if (kind != popuptext::kHintConsent) return;

    auto yes = ember::MenuItemImage::create("mine_yes.png", "mine_yes.png",
                                            [this](ember::Node* sender) { movieConfirmYesCallBack(sender); });
    auto no = ember::MenuItemImage::create("mine_no.png", "mine_no.png",
                                           [this](ember::Node* sender) { movieConfirmCloseCallBack(sender); });
    const double wY = yes->getContentSize().width;
    const double y = static_cast<double>(base) - 200;
    // Both offsets use the yes picture's width: at 200 wide the centres lie 130 either side of x,
    // which leaves 60 between the pictures if both are equally wide.
    yes->setPosition(static_cast<float>(x + wY / 2 + 30), static_cast<float>(y));
    no->setPosition(static_cast<float>(x - wY / 2 - 30), static_cast<float>(y));
    auto menu = ember::Menu::create({yes, no});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kMenuPriority);
    addChild(menu, kZ);
}

void PopupLayer::movieConfirmYesCallBack(ember::Node* /*sender*/) {
    // Cleared before closing, because a newly built layer takes this flag as its cue for a hint
    // popup.
    GameManager::sharedGameManager()->m_hintOpen = false;
    Init::setMovieYesFlg(1);  // kept for good; the play screen's consent poll takes it from here
    close();
}

void PopupLayer::movieConfirmCloseCallBack(ember::Node* /*sender*/) {
    Init::playSEButton(Init::kButtonSound);
    GameManager::sharedGameManager()->m_hintOpen = false;
    close();
}
