// Achievements: the end-of-game check against the statistics, and the stored unlock flags.
#include "Fixture.h"

#include <set>

#include "data/Performance.h"
#include "engine/store/KeyValueStore.h"
#include "progress/AchievementCheck.h"
#include "progress/Statistics.h"

namespace {

constexpr int kCount = 34;  // ids 0..32 have conditions; 33 is listed but never met

ember::KeyValueStore& store() { return ember::KeyValueStore::shared(); }

// Picks the ids whose result equals the value: 1 for an achievement met for the first time, 2 for
// one met again when its flag was already set. An id that was not met holds 0.
std::set<int> metIds(const std::vector<int>& results, int value) {
    std::set<int> out;
    for (size_t id = 0; id < results.size(); ++id)
        if (results[id] == value) out.insert(static_cast<int>(id));
    return out;
}

}  // namespace

class Achievements : public ProgressTest {
protected:
    // The base set-up goes first because it makes the directory that writeFile writes into.
    void SetUp() override {
        ProgressTest::SetUp();
        for (const char* f : {"performance_easy_en.json", "performance_normal_en.json", "performance_hard_en.json"})
            writeFile(f, performanceJson(kCount));
    }

    // A game played to its end the way the play screen records it, then checked.
    std::vector<int> finish(GameFacts game) {
        // The statistics are updated before the check because the check reads them: with 11 plays
        // stored, the game being finished counts as the twelfth.
        stats::setPlayCount(game.mode);
        if (game.cleared) stats::recordClear(game.mode, stats::getStage(game.mode), game.playTime);
        if (game.gameOver) stats::recordGameOver(game.mode);
        const Performance table(game.mode);
        table.getPerformanceData(game.mode);  // as the play screen does when it is built
        // One slot per table entry, indexed by id. A table that failed to load has a count of 0,
        // so the result is empty.
        std::vector<int> results(static_cast<size_t>(table.getAllCount()), 0);
        checkAchievements(game, table, results);
        return results;
    }
    // A flag counts as used unless the caller says otherwise, which keeps id 9, the clear without
    // flags, out of tests that are not about it.
    static GameFacts clear(int mode, float playTime, bool flagUsed = true, int maxChain = 0) {
        return GameFacts{mode, true, false, playTime, maxChain, flagUsed};
    }
    static GameFacts gameOver(int mode, int maxChain = 0) { return GameFacts{mode, false, true, 20.f, maxChain, true}; }
    std::string flags(int mode) { return store().getStringForKey(Performance::flagKey(mode), "<none>"); }
};

// 4.5 s counts as 4 whole seconds, enough for id 7 but not for id 8, which the next test reaches
// on EASY at 3.99 s. The loop at the end checks that character n of the stored string is the flag
// of id n.
TEST_F(Achievements, FirstEasyClearInFourAndAHalfSeconds) {
    for (bool flagUsed : {false, true}) {
        SCOPED_TRACE(flagUsed ? "with a flag" : "without flags");
        restart();  // a fresh install for each case
        const auto results = finish(clear(1, 4.5f, flagUsed));
        std::set<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
        if (!flagUsed) expected.insert(9);
        EXPECT_EQ(metIds(results, 1), expected);
        EXPECT_TRUE(metIds(results, 2).empty());
        const std::string f = flags(1);
        ASSERT_EQ(f.size(), static_cast<size_t>(kCount));
        for (int id = 0; id < kCount; ++id) EXPECT_EQ(f[id] == '1', expected.count(id) == 1) << id;
    }
}

// Fractions are dropped before the comparison: on NORMAL 300.9 s becomes 300 and still meets id 1,
// while 301 s misses it. Faster limits add to the slower ones, so 90 s meets all eight.
TEST_F(Achievements, TimeLimitsAreInclusiveWholeSeconds) {
    const struct {
        int mode;
        float playTime;
        std::set<int> timeIds;
    } cases[] = {
        {2, 300.9f, {1}}, {2, 301.f, {}}, {2, 90.f, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, 720.5f, {1}}, {3, 390.f, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, 3.99f, {1, 2, 3, 4, 5, 6, 7, 8}},
        {1, 15.f, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.playTime));
        restart();
        const auto results = finish(clear(c.mode, c.playTime));
        std::set<int> met;
        for (int id = 1; id <= 8; ++id)
            if (results[id] != 0) met.insert(id);
        EXPECT_EQ(met, c.timeIds);
    }
}

// Both games share one store, so the second finds the flags set by the first and reports 2 instead
// of 1.
TEST_F(Achievements, SecondFastClearMeetsAgain) {
    finish(clear(1, 4.f));
    const auto again = finish(clear(1, 4.f));
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again[7], 2);
    EXPECT_TRUE(metIds(again, 1).count(27));  // and the streak of two is new
}

// The clear count is compared for equality. The stored 9 becomes 10 and meets id 10, and the next
// clear makes 11 and gives 0, not even a repeat. Likewise 999 becomes 1000 for id 15.
TEST_F(Achievements, ClearCountMilestonesMeetOnlyOnTheExactClear) {
    store().setIntegerForKey("KEY_PLAY_COUNT_HARD", 9);
    store().setIntegerForKey("KEY_CLEAR_COUNT_HARD", 9);
    EXPECT_EQ(finish(clear(3, 900.f))[10], 1);   // the tenth clear
    EXPECT_EQ(finish(clear(3, 900.f))[10], 0);   // the eleventh
    store().setIntegerForKey("KEY_CLEAR_COUNT_HARD", 999);
    EXPECT_EQ(finish(clear(3, 900.f))[15], 1);
}

TEST_F(Achievements, GamesNotClearedCountAtAGameOver) {
    store().setIntegerForKey("KEY_PLAY_COUNT_EASY", 11);
    store().setIntegerForKey("KEY_CLEAR_COUNT_EASY", 2);
    EXPECT_EQ(finish(gameOver(1))[16], 1);  // 12 played, 2 cleared: ten not cleared
    EXPECT_EQ(flags(1).at(16), '1');
}

TEST_F(Achievements, AnAbandonedTenthGameMissesTheMilestone) {
    store().setIntegerForKey("KEY_PLAY_COUNT_EASY", 9);
    // Raises the play count to 10 without a check. The game over then makes 11 played and none
    // cleared, and 11 is past the exact ten that id 16 needs.
    stats::setPlayCount(1);  // the tenth game not cleared is abandoned: no check runs
    const auto results = finish(gameOver(1));  // the eleventh
    EXPECT_EQ(results[16], 0);
    EXPECT_EQ(flags(1).at(16), '0');
}

// The chain must equal the milestone: 31 does not count as 30. Each case runs as a clear and as a
// game over, since the tap achievements depend on neither outcome.
TEST_F(Achievements, BiggestSingleTap) {
    const struct {
        int chain;
        int id;  // -1: none of the tap achievements
    } cases[] = {{10, 22}, {20, 23}, {30, 24}, {40, 25}, {50, 26}, {31, -1}, {9, -1}, {0, -1}};
    for (const auto& c : cases) {
        for (bool cleared : {true, false}) {
            SCOPED_TRACE(std::to_string(c.chain) + (cleared ? " cleared" : " game over"));
            restart();
            const auto results = finish(cleared ? clear(2, 1000.f, true, c.chain) : gameOver(2, c.chain));
            for (int id = 22; id <= 26; ++id) EXPECT_EQ(results[id], id == c.id ? 1 : 0) << id;
        }
    }
}

TEST_F(Achievements, FiveClearsInARow) {
    // Longest streak 1..5: id 27 at 2 (new) and at 4 (again), id 28 at 5.
    const struct {
        int id27, id28;
    } expected[] = {{0, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 1}};
    int n = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE("clear " + std::to_string(++n));
        // No restart between the rounds, so the streak and the unlocked flags carry over. That is
        // why id 27 gives 1 on the second clear but 2 on the fourth.
        const auto results = finish(clear(1, 200.f));
        EXPECT_EQ(results[27], e.id27);
        EXPECT_EQ(results[28], e.id28);
        EXPECT_EQ(results[29], 0);
    }
}

TEST_F(Achievements, CrazyRunsNoCheck) {
    writeFile("performance_easy_en.json", performanceJson(kCount));  // the table CRAZY would load
    // This game would meet many conditions in another mode: one second, no flag, a chain of 10.
    // The results must still hold neither 1 nor 2, and no other mode's flags may be written.
    const auto results = finish(clear(4, 1.f, false, 10));
    EXPECT_TRUE(metIds(results, 1).empty());
    EXPECT_TRUE(metIds(results, 2).empty());
    for (int mode : {1, 2, 3}) EXPECT_FALSE(storeHas(Performance::flagKey(mode)));
    EXPECT_EQ(Performance::flagKey(4), nullptr);
}

// Building the table writes nothing to the store. The first getPerformanceData call creates the
// string, one '0' for each of the 34 entries.
TEST_F(Achievements, AMissingFlagStringIsCreatedLocked) {
    const Performance table(2);
    EXPECT_FALSE(storeHas("performance_all_data_normal_key"));
    EXPECT_EQ(table.getPerformanceData(2), std::string(kCount, '0'));
    EXPECT_EQ(flags(2), std::string(kCount, '0'));
    EXPECT_EQ(table.getPerformanceData(4), "");  // no flags for CRAZY
}

TEST_F(Achievements, AShortStoredStringIsExtendedKeepingItsFlags) {
    store().setStringForKey("performance_all_data_easy_key", "1010");
    const Performance table(1);
    EXPECT_EQ(table.getPerformanceIdData(1, 2), 1);
    EXPECT_EQ(table.getPerformanceIdData(1, 20), 0);  // beyond the stored string: locked
    const auto results = finish(clear(1, 100.f, false));
    EXPECT_EQ(results[0], 2);  // was unlocked
    EXPECT_EQ(results[9], 1);
    // The four stored characters stay, five zeros fill ids 4 to 8, id 9 is newly set and 24 zeros
    // complete the 34.
    EXPECT_EQ(flags(1), "1010" + std::string(5, '0') + "1" + std::string(kCount - 10, '0'));
}

// The stored string has 36 characters for a table of 34. Setting id 0 must change that character
// alone and not cut the string to the table's length.
TEST_F(Achievements, ALongerStoredStringKeepsItsExtraFlags) {
    const std::string stored = std::string(kCount, '0') + "11";
    store().setStringForKey("performance_all_data_easy_key", stored);
    finish(clear(1, 100.f));
    EXPECT_EQ(flags(1), "1" + std::string(kCount - 1, '0') + "11");
}

// With five entries the results end at id 4, although this game also meets conditions with higher
// ids, such as 9 and 22. Those must neither be written past the end nor lengthen the flag string.
TEST_F(Achievements, ATableTooShortForTheConditionsIsSafe) {
    writeFile("performance_easy_en.json", performanceJson(5));
    const auto results = finish(clear(1, 1.f, false, 10));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(flags(1), "11111");
}

// The count is 0 without a table, so there is nothing to unlock, and the log must name the file
// that was not found.
TEST_F(Achievements, AMissingTableUnlocksNothing) {
    removeFile("performance_easy_en.json");
    const auto results = finish(clear(1, 1.f, false));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(logLinesWith("performance_easy_en.json").empty());
}

TEST_F(Achievements, TablesByModeAndLanguage) {
    EXPECT_EQ(Performance::fileName(3, true), "performance_hard.json");
    EXPECT_EQ(Performance::fileName(2, false), "performance_normal_en.json");
    EXPECT_EQ(Performance::fileName(4, true), "performance_easy.json");
    writeDictionaries();
    // Only the Japanese table has 40 entries, so the count below proves which file was loaded.
    // getPt and getPerformance count from 1, after the placeholder: entry 1 is id 0, with 7 points
    // and the name A0.
    writeFile("performance_hard.json", performanceJson(40, {7}));
    setLanguage("ja");
    const Performance hard(3);
    EXPECT_EQ(hard.getAllCount(), 40);
    EXPECT_EQ(hard.getPt(1), 7);
    EXPECT_EQ(hard.getPerformance(1), "A0");
    EXPECT_FALSE(logLinesWith("mode=3").empty());
}
