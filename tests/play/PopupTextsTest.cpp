// The lines of the hint and achievement popups, in both languages, from a small dictionary.
#include <gtest/gtest.h>

#include <map>

#include "rules/PopupTexts.h"

namespace {

std::string lookup(const char* key) {
    static const std::map<std::string, std::string> texts = {
        {"KEYHINTMOVIEMES3_1", "<3_1>"}, {"KEYHINTMOVIEMES3_2", "<3_2>"}, {"KEYHINTMOVIEMES3_3", "<3_3>"},
        {"KEYHINTMOVIEMES3_3_ONE", "<3_3 one>"},
        {"KEYGETPER1", "MODE"},          {"KEYGETPER11", "Unlocked!"},    {"KEYGETPER2", "ゲット！"},
    };
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;  // a missing key shows itself, as the lookup does
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(PopupTexts, HintLinesByKindAndLanguage) {
    struct Case {
        int kind;
        bool japanese;
        int seconds;
        Lines lines;
    };
    const Case cases[] = {
        {popuptext::kHintConsent, false, 0, {"KEYHINTMOVIEMES1_1", "KEYHINTMOVIEMES1_2", "KEYHINTMOVIEMES1_3", "KEYHINTMOVIEMES1_4"}},
        {popuptext::kHintNoVideo, true, 0, {"KEYHINTMOVIEMES2_1", "KEYHINTMOVIEMES2_2", "KEYHINTMOVIEMES2_3", "KEYHINTMOVIEMES2_4"}},
        // 15 s after a video: 45 to go, in front of the first line in Japanese, inside the second
        // line elsewhere.
        {popuptext::kHintWait, true, 45, {"45<3_1>", "<3_2>"}},
        {popuptext::kHintWait, false, 45, {"<3_1>", "<3_2>45<3_3>"}},
        {popuptext::kHintWait, false, 0, {"<3_1>", "<3_2>0<3_3>"}},
        {popuptext::kHintWait, false, 1, {"<3_1>", "<3_2>1<3_3 one>"}},  // "1 second."
        {popuptext::kHintWait, true, 1, {"1<3_1>", "<3_2>"}},
        {popuptext::kHintNothingLeft, false, 0, {"KEYHINTMOVIEMES4_1", "KEYHINTMOVIEMES4_2"}},
        {0, false, 0, {}},  // no kind
        {5, true, 0, {}},   // no kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(popuptext::hintLines(c.kind, c.japanese, c.seconds, lookup), c.lines) << c.kind << c.japanese;
}

TEST(PopupTexts, AchievementLinesNameTheModeAndThePoints) {
    EXPECT_EQ(popuptext::achievementLines(2, false, "Ten at once", 30, lookup),
              (Lines{"NORMAL MODE", "Unlocked!", "Ten at once", "Get 30 points."}));
    EXPECT_EQ(popuptext::achievementLines(2, false, "x", 1, lookup)[3], "Get 1 point.");
    EXPECT_EQ(popuptext::achievementLines(1, true, "10マス", 5, lookup),
              (Lines{"EASYMODE", "Unlocked!", "10マス", "5pointゲット！"}));
    EXPECT_EQ(popuptext::achievementLines(3, false, "x", 0, lookup)[0], "HARD MODE");
    EXPECT_STREQ(popuptext::modeName(4), "CRAZY");
    EXPECT_STREQ(popuptext::modeName(0), "CRAZY");
}
