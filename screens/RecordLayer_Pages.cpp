// The record screen's two page kinds: a mode's statistics and its achievement list.
#include <algorithm>
#include <cstdio>
#include <string>

#include "data/Performance.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "screens/GameManager.h"
#include "screens/RecordLayer.h"
#include "screens/ScreenParts.h"
#include "rules/CountedText.h"
#include "rules/RecordPages.h"
#include "platform/LocalizedText.h"

namespace {
constexpr const char* kRowFont = "mine_record_recordachivement.fnt";
constexpr const char* kRowFontEnglish = "mine_record_recordachivement_english.fnt";
// The least room between an achievement's name and its status: a word space of the row font.
constexpr float kRowGap = 10.f;

// The room an achievement's name has left of its status: the same in every row, whether it is
// locked or unlocked, so the rows stay aligned and a change of status never moves a name.
float nameRoom(const std::string& locked, const std::string& unlocked, const char* font, float left, float right) {
    float widest = 0;
    for (const std::string* text : {&locked, &unlocked})
        if (auto label = ember::Label::createWithBMFont(*text, font)) widest = std::max(widest, label->getContentSize().width);
    return right - widest - kRowGap - left;
}
}  // namespace

void RecordLayer::showRecord() {
    const int plays = GameManager::getPlayCount();
    const int clears = GameManager::getClearCount();
    const std::string times = LocalizedText("KEYRECORDB1");
    const std::string values[7] = {
        std::to_string(plays) + times,
        std::to_string(clears) + times,
        std::to_string(plays - clears) + times,
        record::winRatioText(plays, clears) + LocalizedText("KEYRECORDB2"),
        countedtext::withUnit(GameManager::getVictorySave(), "KEYRECORDB3", LocalizedText),
        countedtext::withUnit(GameManager::getDefeatSave(), "KEYRECORDB4", LocalizedText),
        record::bestTimeText(GameManager::getBestTime(), LocalizedText("KEYRECORDB5"), LocalizedText("KEYRECORDB6")),
    };
    const float cx = m_visibleOrigin.x + m_visibleSize.width / 2, top = m_visibleOrigin.y + m_visibleSize.height;
    for (int k = 1; k <= 7; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "KEYRECORD%d", k);
        auto caption = ember::Label::createWithBMFont(LocalizedText(key), kRowFont);
        auto value = ember::Label::createWithBMFont(values[k - 1], kRowFont);
        const float lineHeight = caption->getContentSize().height;
        const float y = top - 375 - static_cast<float>(k) * lineHeight - 5.f * static_cast<float>(k - 1);
        screen::placeLeftAligned(*caption, cx - 300, y);
        screen::placeRightAligned(*value, cx + 280, y);
        addChild(caption, 1, kTagText);
        addChild(value, 1, kTagText);
    }
}

void RecordLayer::showPerformance() {
    auto list = ember::ScrollView::create({kListWidth, kListHeight});
    list->setPosition(kListX, kListY);
    list->setDelegate(this);
    auto container = ember::Sprite::create();
    container->setContentSize({kListWidth, kListContentHeight});
    container->setOpacity(0);

    const int mode = GameManager::sharedGameManager()->m_mode;
    Performance table(mode);
    const std::string locked = LocalizedText("KEYLOCKED"), unlocked = LocalizedText("KEYUNLOCKED");
    const char* font = isJapaneseText() ? kRowFont : kRowFontEnglish;
    const float cx = m_visibleOrigin.x + m_visibleSize.width / 2, oy = m_visibleOrigin.y;
    const float room = nameRoom(locked, unlocked, font, cx - 385, cx + 230);
    for (int id = 0; id < table.getAllCount(); ++id) {
        const int row = id + 1;
        char text[512];
        std::snprintf(text, sizeof text, " %02d %s", row, table.getPerformance(row).c_str());
        auto name = ember::Label::createWithBMFont(text, font);
        const int flag = table.getPerformanceIdData(id);  // the mode's flags are created when missing
        auto state = ember::Label::createWithBMFont(flag ? unlocked : locked, font);
        if (flag == 1) state->setColor({255, 255, 0});
        auto rowY = [&](const ember::Label& label) {
            return oy + kListContentHeight - static_cast<float>(row) * label.getContentSize().height -
                   5.f * static_cast<float>(row - 1);
        };
        // A name longer than its room (a text of a later table) is drawn smaller, never over its
        // status.
        const float width = name->getContentSize().width;
        if (width > room && room > 0) {
            name->setScale(room / width);
            name->setPosition(cx - 385 + room / 2, rowY(*name));
        } else {
            screen::placeLeftAligned(*name, cx - 385, rowY(*name));
        }
        screen::placeRightAligned(*state, cx + 230, rowY(*state));
        container->addChild(name, 3);
        container->addChild(state, 3);
    }

    list->setContentSize(container->getContentSize());
    list->setContainer(container);
    list->setContentOffset({0, kListHeight - kListContentHeight}, false);
    list->setViewSize({kListWidth, kListHeight});
    list->setDirection(ember::ScrollDirection::Vertical);
    list->setBounceable(false);
    addChild(list, 1);
}
