// The record screen's pages and the texts of its statistics rows, without a screen.
//
// Pages run through the open modes in the mode table's order, each mode's statistics and then its
// achievements where it has them: EASY statistics, EASY achievements, NORMAL …, HARD achievements
// and, once a written review has unlocked CRAZY, CRAZY statistics (CRAZY has no achievements).
#pragma once
#include <string>

#include "rules/PopupTexts.h"

namespace record {

constexpr int kStatisticsPage = 0;
constexpr int kAchievementPage = 1;

struct Page {
    int mode = 1;  // 1 EASY … 4 CRAZY
    int kind = kStatisticsPage;
    bool operator==(const Page&) const = default;
};

struct Arrows {
    bool left = false;
    bool right = false;
    bool operator==(const Arrows&) const = default;
};

// The page after `page` (right arrow); the same page where the sequence ends.
Page next(Page page, bool reviewWritten);
// The page before `page` (left arrow); the same page where the sequence starts.
Page previous(Page page);
// Which arrows the page shows: none leads nowhere, except on a page outside the sequence
// (a locked CRAZY page reached some other way), which keeps both.
Arrows arrowsFor(Page page, bool reviewWritten);

// Mode names of the headings: the same words as the play screen's.
using popuptext::modeName;
// Clears per game in percent: 0 without games; computed in single precision.
float winRatio(int plays, int clears);
// "%.2f" of the ratio.
std::string winRatioText(int plays, int clears);
// The best-time value of the row: minutes, the minute unit, seconds, the second unit. No best
// time stored (-1) reads 99 minutes 99 seconds.
std::string bestTimeText(int bestSeconds, const std::string& minuteUnit, const std::string& secondUnit);

}  // namespace record
