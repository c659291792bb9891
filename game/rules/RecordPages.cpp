/*
 * Walks the record pages in one fixed order, statistics then achievements for modes 1 to 3, then a
 * lone statistics page for mode 4 once unlocked, and formats the figures. At either end next() and
 * previous() hand back the page they were given. arrowsFor() spells out the same ends itself, so
 * all three must change together.
 */
#include "game/rules/RecordPages.h"

#include <cstdio>

namespace record {

Page next(Page page, bool crazyUnlocked) {
    if (page.mode >= 4) return page;
    if (page.kind == kStatisticsPage) return {page.mode, kAchievementPage};
    if (page.mode < 3) return {page.mode + 1, kStatisticsPage};
    return crazyUnlocked ? Page{4, kStatisticsPage} : page;
}

Page previous(Page page) {
    if (page.mode >= 4) return page.kind == kStatisticsPage ? Page{3, kAchievementPage} : page;
    if (page.kind == kAchievementPage) return {page.mode, kStatisticsPage};
    if (page.mode <= 1) return page;
    return {page.mode - 1, kAchievementPage};
}

Arrows arrowsFor(Page page, bool crazyUnlocked) {
    if (page.mode == 1 && page.kind == kStatisticsPage) return {false, true};
    const bool last = crazyUnlocked ? (page.mode == 4 && page.kind == kStatisticsPage)
                                    : (page.mode == 3 && page.kind == kAchievementPage);
    if (last) return {true, false};
    return {true, true};
}

float winRatio(int plays, int clears) {
    // Keeps 0 clears in 0 plays from becoming NaN.
    if (plays == 0) return 0.f;
    return static_cast<float>(clears) / static_cast<float>(plays) * 100.f;
}

std::string winRatioText(int plays, int clears) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(winRatio(plays, clears)));
    return text;
}

std::string bestTimeText(int bestSeconds, const std::string& minuteUnit, const std::string& secondUnit) {
    int minutes = bestSeconds / 60;
    int seconds = bestSeconds % 60;
    // Division truncates toward zero, so -1 splits into 0 minutes and -1 seconds.
    if (seconds == -1) minutes = seconds = 99;  // no best time stored
    return std::to_string(minutes) + minuteUnit + std::to_string(seconds) + secondUnit;
}

}  // namespace record
