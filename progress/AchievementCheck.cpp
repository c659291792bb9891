#include "progress/AchievementCheck.h"

#include "data/Performance.h"
#include "rules/Modes.h"
#include "progress/Statistics.h"

namespace {

struct Milestone {
    int value;
    int id;
};
constexpr Milestone kClearCounts[] = {{10, 10}, {50, 11}, {100, 12}, {200, 13}, {500, 14}, {1000, 15}};
constexpr Milestone kNotCleared[] = {{10, 16}, {50, 17}, {100, 18}, {200, 19}, {500, 20}, {1000, 21}};
constexpr Milestone kChains[] = {{10, 22}, {20, 23}, {30, 24}, {40, 25}, {50, 26}};
// A longest winning streak that is a multiple of value meets id.
constexpr Milestone kStreaks[] = {{2, 27}, {5, 28}, {10, 29}, {20, 30}, {50, 31}, {100, 32}};

class Check {
public:
    Check(const GameFacts& game, const Performance& table, std::vector<int>& results)
        : game_(game), table_(table), results_(results) {}

    // Unlocks id when it is locked (result 1) or notes it as met again (result 2).
    void meet(int id) {
        if (id < 0 || id >= table_.getAllCount()) return;  // the table does not list it
        if (table_.getPerformanceIdData(game_.mode, id) == 0) {
            table_.savePerformance(game_.mode, id);
            results_[static_cast<size_t>(id)] = kAchievementUnlocked;
        } else {
            results_[static_cast<size_t>(id)] = kAchievementMetAgain;
        }
    }

    template <size_t N>
    void meetEqual(const Milestone (&list)[N], int value) {
        for (const auto& m : list)
            if (value == m.value) meet(m.id);
    }

private:
    const GameFacts& game_;
    const Performance& table_;
    std::vector<int>& results_;
};

}  // namespace

void checkAchievements(const GameFacts& game, const Performance& table, std::vector<int>& results) {
    if (!modes::of(game.mode).hasAchievements) return;
    const int count = table.getAllCount();
    if (static_cast<int>(results.size()) < count) results.resize(static_cast<size_t>(count), kAchievementNotMet);
    Check check(game, table, results);
    const int t = stats::wholeSeconds(game.playTime);

    if (game.cleared) {
        check.meet(0);
        for (int id = 1; id <= modes::kClearTimeAchievements; ++id)
            if (t <= modes::clearTimeLimit(game.mode, id)) check.meet(id);
        if (!game.flagUsed) check.meet(9);
        check.meetEqual(kClearCounts, stats::getClearCount(game.mode));
    }
    if (game.gameOver) {
        const long long notCleared =
            static_cast<long long>(stats::getPlayCount(game.mode)) - stats::getClearCount(game.mode);
        for (const auto& m : kNotCleared)
            if (notCleared == m.value) check.meet(m.id);
    }
    check.meetEqual(kChains, game.maxChain);
    if (game.cleared) {
        const int streak = stats::getVictorySave(game.mode);
        // Zero is a multiple of everything but is no streak; the longest streak is at least 1
        // after a clear, so this only guards damaged stored values.
        if (streak > 0)
            for (const auto& m : kStreaks)
                if (streak % m.value == 0) check.meet(m.id);
    }
}
