// Per-mode statistics: the streak, best-time and stage rules, and which keys each mode uses.
#include "Fixture.h"

#include "engine/store/KeyValueStore.h"
#include "progress/Statistics.h"

using Statistics = ProgressTest;

TEST_F(Statistics, FreshInstallReadsDefaultsInEveryMode) {
    // Mode 4 stands for the fallback key set here; modes 1 to 3 have their own keys.
    for (int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(stats::getPlayCount(mode), 0);
        EXPECT_EQ(stats::getClearCount(mode), 0);
        // No recorded time reads as -1 rather than 0, because 0 is a value wholeSeconds can return
        // for a real play time.
        EXPECT_EQ(stats::getBestTime(mode), -1);
        EXPECT_EQ(stats::getVictoryCount(mode), 0);
        EXPECT_EQ(stats::getDefeatCount(mode), 0);
        EXPECT_EQ(stats::getVictorySave(mode), 0);
        EXPECT_EQ(stats::getDefeatSave(mode), 0);
        EXPECT_EQ(stats::getStage(mode), 1);
    }
}

TEST_F(Statistics, StreaksOverClearClearGameOverClear) {
    struct Step {
        int result, wins, losses, longestWins, longestLosses;
    };
    // Each row builds on the store left by the one before, so the order matters. After two clears
    // the win run is 2; the game over in row three sets it to 0 and starts a losing run of 1,
    // while the longest win run stays 2. The last clear starts again at 1, which doesn't beat that
    // 2.
    const Step steps[] = {{1, 1, 0, 1, 0}, {1, 2, 0, 2, 0}, {0, 0, 1, 2, 1}, {1, 1, 0, 2, 1}};
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        stats::setVictoryDefeatCount(2, s.result);
        EXPECT_EQ(stats::getVictoryCount(2), s.wins);
        EXPECT_EQ(stats::getDefeatCount(2), s.losses);
        EXPECT_EQ(stats::getVictorySave(2), s.longestWins);
        EXPECT_EQ(stats::getDefeatSave(2), s.longestLosses);
    }
    // Another mode is untouched.
    EXPECT_EQ(stats::getVictorySave(1), 0);
}

TEST_F(Statistics, LongestStreakIsRaisedFromTheValuesReadBeforeTheWrites) {
    // A longest losing streak lagging behind the current one (an older save) is caught up by the
    // clear that ends the run; a defeat ending a win run keeps the longer stored record.
    auto& store = ember::KeyValueStore::shared();
    // Written straight to the store, since recording results one by one would raise the longest
    // run along with the current one and never leave 4 beside 2.
    store.setIntegerForKey("KEY_DEFEAT_COUNT_HARD", 4);
    store.setIntegerForKey("KEY_DEFEAT_SAVE_HARD", 2);
    stats::setVictoryDefeatCount(3, 1);
    // The clear resets the current losing run to 0, so 4 can only come from the count as it stood
    // before that reset.
    EXPECT_EQ(stats::getDefeatSave(3), 4);
    EXPECT_EQ(stats::getDefeatCount(3), 0);
    // The key's spelling is the one the statistics use in the store; a corrected spelling here
    // would seed a value they never read.
    store.setIntegerForKey("KEY_VICTIRY_SAVE_HARD", 7);
    stats::setVictoryDefeatCount(3, 5);  // anything but 1 is a defeat
    EXPECT_EQ(stats::getVictorySave(3), 7);
    EXPECT_EQ(stats::getDefeatCount(3), 1);
    EXPECT_EQ(stats::getVictoryCount(3), 0);
}

TEST_F(Statistics, BestTimeKeepsOnlyStrictlyFasterWholeSeconds) {
    const struct {
        float playTime;
        int best;
    } clears[] = {{83.9f, 83}, {83.2f, 83}, {82.99f, 82}, {500.f, 82}};
    // The clears share one stored best: 83.9 stores 83, 83.2 truncates to an equal 83 and changes
    // nothing, 82.99 lowers it to 82, and 500 is slower.
    for (const auto& c : clears) {
        SCOPED_TRACE(c.playTime);
        stats::setBestTime(1, stats::wholeSeconds(c.playTime));
        EXPECT_EQ(stats::getBestTime(1), c.best);
    }
}

TEST_F(Statistics, StageProgression) {
    // Stage 10 is the last, so clearing it wraps to 1, while clearing 3 leads to 4.
    stats::recordClear(1, 10, 30.f);
    EXPECT_EQ(stats::getStage(1), 1);
    stats::recordClear(1, 3, 30.f);
    EXPECT_EQ(stats::getStage(1), 4);
    // Moves off stage 1 first, so that the reset by the game over can be seen.
    stats::setStage(1, 7);
    stats::recordGameOver(1);
    EXPECT_EQ(stats::getStage(1), 1);
    // A damaged stored stage leads back to the first stage instead of past the table.
    stats::recordClear(1, 42, 30.f);
    EXPECT_EQ(stats::getStage(1), 1);
    stats::setStage(1, 11);
    EXPECT_EQ(stats::getStage(1), 1);
}

TEST_F(Statistics, AClearAndAGameOverWriteTheirRecords) {
    // The argument is the mode, not a count: each call adds one play, giving 3 below.
    stats::setPlayCount(1);
    stats::recordClear(1, 1, 12.7f);
    stats::setPlayCount(1);
    stats::recordGameOver(1);
    stats::setPlayCount(1);  // abandoned after the first tap
    EXPECT_EQ(stats::getPlayCount(1), 3);
    EXPECT_EQ(stats::getClearCount(1), 1);
    EXPECT_EQ(stats::getBestTime(1), 12);
    EXPECT_EQ(stats::getDefeatCount(1), 1);
    // The game over ends the current win run but leaves the longest at 1.
    EXPECT_EQ(stats::getVictorySave(1), 1);
}

TEST_F(Statistics, ModesOutsideOneToThreeUseTheCrazyKeys) {
    for (int mode : {4, 0, -1, 99}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(stats::statKey("KEY_PLAY_COUNT", mode), "KEY_PLAY_COUNT_CRAZY");
    }
    // Modes 0 and 99 share one counter, which is why it reads 2 below.
    stats::setPlayCount(0);
    stats::setPlayCount(99);
    stats::setVictoryDefeatCount(7, 1);
    stats::setStage(-3, 6);
    auto& store = ember::KeyValueStore::shared();
    EXPECT_EQ(store.getIntegerForKey("KEY_PLAY_COUNT_CRAZY", 0), 2);
    EXPECT_EQ(store.getIntegerForKey("KEY_VICTIRY_SAVE_CRAZY", 0), 1);
    // Stored under mode -3 and read back under mode 4, through the same key.
    EXPECT_EQ(stats::getStage(4), 6);
    EXPECT_FALSE(storeHas("KEY_PLAY_COUNT_EASY"));
    EXPECT_EQ(stats::statKey("KEY_CLEAR_STAGE", 1), "KEY_CLEAR_STAGE_EASY");
    EXPECT_EQ(stats::statKey("KEY_BEST_TIME", 2), "KEY_BEST_TIME_NORMAL");
    EXPECT_EQ(stats::statKey("KEY_DEFEAT_SAVE", 3), "KEY_DEFEAT_SAVE_HARD");
}

TEST_F(Statistics, PlayTimeToWholeSecondsIsSafeForAnyFloat) {
    EXPECT_EQ(stats::wholeSeconds(4.5f), 4);
    EXPECT_EQ(stats::wholeSeconds(-3.f), 0);
    // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs need
    // fixed results: 0 for NaN, the largest int for 1e30.
    EXPECT_EQ(stats::wholeSeconds(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(stats::wholeSeconds(1e30f), std::numeric_limits<int>::max());
}
