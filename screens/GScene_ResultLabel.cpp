// The line under the banner on the result screen: after a clear the winning streak and the
// clear time, after a game over the losing streak.
#include <cstdio>

#include "engine/scene/Label.h"
#include "screens/GScene.h"
#include "screens/ScreenParts.h"
#include "rules/RecordPages.h"
#include "platform/LocalizedText.h"
#include "progress/Statistics.h"

namespace {
constexpr const char* kFont = "mine_stageclear_white.fnt";
constexpr int kLabelZ = 4;
const ember::Color3B kBlue{11, 101, 204};
const ember::Color3B kBlack{0, 0, 0};

std::shared_ptr<ember::Label> makeLabel(const std::string& text, ember::Color3B color) {
    auto label = ember::Label::createWithBMFont(text, kFont);
    label->setColor(color);
    return label;
}
}  // namespace

void GScene::showResultLabel() {
    const bool japanese = isJapaneseText();
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    char buffer[256];

    if (m_play.cleared()) {
        const int streak = getVictoryCount();
        const int secs = stats::wholeSeconds(m_playTime);
        std::snprintf(buffer, sizeof buffer, "%s ", LocalizedText("KEYCLEAR1").c_str());
        auto t1 = makeLabel(buffer, kBlue);
        std::snprintf(buffer, sizeof buffer, "%d%s", streak, LocalizedText("KEYCLEAR2").c_str());
        auto t2 = makeLabel(buffer, kBlack);
        // The English minutes unit is long: from ten minutes on, one space less keeps the line in.
        auto t3 = makeLabel(!japanese && m_playTime >= 600.f ? " Time " : "  Time ", kBlue);
        // Minutes and seconds as the record screen writes a best time (the clear time is never
        // negative, so never its "no time" reading).
        auto t4 = makeLabel(record::bestTimeText(secs, LocalizedText("KEYRECORDB5"), LocalizedText("KEYRECORDB6")),
                            kBlack);

        const float cx = ox + w / 2 - (japanese ? 50.f : 0.f);
        const float y = oy + h - 200 - t1->getContentSize().height;
        const float w1 = t1->getContentSize().width, w2 = t2->getContentSize().width;
        const float w3 = t3->getContentSize().width, w4 = t4->getContentSize().width;
        t1->setPosition(cx - w1 / 2 - w2 - 10, y);
        t2->setPosition(cx - w2 / 2 - 10, y);
        t3->setPosition(cx + w3 / 2 + 10, y);
        t4->setPosition(cx + w3 + w4 / 2 + 10, y);
        for (const auto& label : {t1, t2, t3, t4}) addChild(label, kLabelZ);
    }

    if (m_play.gameOver()) {
        const int streak = getDefeatCount();
        auto t5 = makeLabel(LocalizedText("KEYGAMEOVER1"), kBlue);
        std::snprintf(buffer, sizeof buffer, "%d%s", streak, LocalizedText("KEYCLEAR2").c_str());
        auto t6 = makeLabel(buffer, kBlack);
        screen::placePairCentred(*t5, *t6, ox + w / 2, oy + h - 200 - t5->getContentSize().height);
        addChild(t5, kLabelZ);
        addChild(t6, kLabelZ);
    }
}
