// The result popups after a stage: an unlocked achievement, the points summary, a title gained.
#include "screens/GameManager.h"
#include "screens/PopupLayer.h"
#include "engine/scene/Label.h"
#include "rules/PopupTexts.h"
#include "platform/LocalizedText.h"

// Shows one of three results in the popup window, choosing by the manager's fields in a fixed
// order. A title is recognised by m_popupKind, then the points summary by a marker value in
// m_popupPoint, and whatever is left is an achievement. The first two share a two-line layout; the
// achievement has its own line positions for each language.
void PopupLayer::showPerformanceDisp() {
    addWindow();
    const GameManager* manager = GameManager::sharedGameManager();
    const bool japanese = isJapaneseText();
    const char* font = japanese ? "mine_stageclearAchivment.fnt" : "mine_stageclearAchivment_english.fnt";
    const float x = m_visibleOrigin.x + m_visibleSize.width / 2;
    const float base = m_visibleOrigin.y + m_visibleSize.height / 2;

    auto twoLines = [&](const std::string& a, const std::string& b) {
        const auto lines = makeLines({a, b}, font);
        const float hA = lines[0]->getContentSize().height;
        addLine(lines[0], x, base + hA);
        addLine(lines[1], x, base - hA);
    };
    if (manager->m_popupKind == GameManager::kPopupTitle) {
        twoLines(LocalizedText("KEYGETTITLE"), manager->m_popupText);
        return;
    }
    if (manager->m_popupPoint == GameManager::kPointsSummaryMark) {
        twoLines(manager->m_popupText, std::to_string(manager->m_popupTotal));
        return;
    }
    const auto lines = makeLines(popuptext::achievementLines(manager->m_mode, japanese, manager->m_popupText,
                                                             manager->m_popupPoint, LocalizedText),
                                 font);
    const float h1 = lines[0]->getContentSize().height;
    // Both tables hold four offsets, so achievementLines must give one to four lines. With h1 = 30
    // they are +60, +30, 0, -60 in Japanese and +60, +30, -30, -90 otherwise.
    const float ja[] = {base + 2 * h1, base + h1, base, base - 2 * h1};
    const float other[] = {base + 2 * h1, base + h1, base - h1, base - 3 * h1};
    for (size_t i = 0; i < lines.size(); ++i) addLine(lines[i], x, japanese ? ja[i] : other[i]);
}
