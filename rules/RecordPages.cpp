#include "rules/RecordPages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "rules/Modes.h"

namespace record {

namespace {

// The pages in order: each playable mode's statistics, then its achievements where it has them.
std::vector<Page> pages(bool reviewWritten) {
    std::vector<Page> out;
    for (const modes::Mode& m : modes::kModes) {
        if (!modes::isOpen(m, reviewWritten)) continue;
        out.push_back({m.id, kStatisticsPage});
        if (m.hasAchievements) out.push_back({m.id, kAchievementPage});
    }
    return out;
}

// Where the page stands in the sequence, or its size when it is none of its pages.
size_t find(const std::vector<Page>& all, Page page) {
    return static_cast<size_t>(std::find(all.begin(), all.end(), page) - all.begin());
}

}  // namespace

Page next(Page page, bool reviewWritten) {
    const auto all = pages(reviewWritten);
    const size_t i = find(all, page);
    return i + 1 < all.size() ? all[i + 1] : page;
}

Page previous(Page page) {
    // A page past the locked ones was reached with them unlocked.
    const auto all = pages(true);
    const size_t i = find(all, page);
    return i < all.size() && i > 0 ? all[i - 1] : page;
}

Arrows arrowsFor(Page page, bool reviewWritten) {
    const auto all = pages(reviewWritten);
    if (page == all.front()) return {false, true};
    if (page == all.back()) return {true, false};
    return {true, true};
}

float winRatio(int plays, int clears) {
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
    if (seconds == -1) minutes = seconds = 99;  // no best time stored
    return std::to_string(minutes) + minuteUnit + std::to_string(seconds) + secondUnit;
}

}  // namespace record
