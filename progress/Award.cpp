#include "progress/Award.h"

#include <climits>

#include "data/Performance.h"
#include "data/Title.h"
#include "progress/AchievementCheck.h"
#include "progress/Points.h"

namespace {
int clampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
}  // namespace

AwardResult awardGame(const std::vector<int>& results, const Performance& table, int pointsAtStart,
                      int titleAtStart) {
    AwardResult award;
    // Every achievement met pays, whether this game unlocked it or it was unlocked before.
    long long earned = 0;
    for (size_t id = 0; id < results.size(); ++id) {
        if (results[id] == kAchievementUnlocked || results[id] == kAchievementMetAgain) earned += table.getPt(static_cast<int>(id) + 1);
        if (results[id] == kAchievementUnlocked) ++award.newlyUnlocked;
    }
    award.pointsEarned = clampToInt(earned);
    // The sum is kept in 64 bits so a long career cannot wrap the total into negative points.
    points::setPoint(clampToInt(static_cast<long long>(pointsAtStart) + earned));
    award.newTotal = points::getPoint();

    const Title titles(1);
    // The caller's title number came from the store: held to the table, so the loop below is too.
    titleAtStart = points::clampTitleNo(titleAtStart, titles.count());
    const int earnedTitle = titles.getNextTitleNo(award.newTotal);
    award.newTitleNo = titleAtStart;
    // An empty or unreadable title table (-1) must not overwrite the stored title.
    if (earnedTitle >= 0 && earnedTitle != titleAtStart) {
        points::setTitleNo(earnedTitle);
        award.newTitleNo = earnedTitle;
        award.titlesGained = clampToInt(static_cast<long long>(earnedTitle) - titleAtStart);
    }
    for (int k = 1; k <= award.titlesGained && titleAtStart + k < titles.count(); ++k) {
        const int n = titleAtStart + k;
        award.titleTexts.push_back(titles.getTitle(n) + " " + titles.getTitleSub(n));
    }
    return award;
}
