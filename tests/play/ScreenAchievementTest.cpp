// The achievement check at the end of a game played on the screen: what it unlocks, what it
// writes into the screen's results, and the records it reads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "data/Performance.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Statistics.h"
#include "tests/play/PlayWorld.h"

namespace {

constexpr int kAchievements = 33;

// EASY's table (the English file: the test world has no dictionaries), 33 achievements.
void writeEasyTable(const PlayWorld& world) {
    std::string names = "\"\"", points = "0";
    for (int id = 0; id < kAchievements; ++id) {
        names += ",\"A" + std::to_string(id) + "\"";
        points += ",10";
    }
    std::ofstream(world.dir() + "/performance_easy_en.json")
        << "{\"1\":{\"performancename\":[" << names << "],\"getpt\":[" << points << "]}}";
}

// The entries that are not 0, by id.
std::map<int, int> met(const GScene& s) {
    std::map<int, int> out;
    for (size_t id = 0; id < s.play().award().achievementResults.size(); ++id)
        if (s.play().award().achievementResults[id] != 0) out[static_cast<int>(id)] = s.play().award().achievementResults[id];
    return out;
}

std::map<int, int> ids(std::initializer_list<int> list, int result) {
    std::map<int, int> out;
    for (int id : list) out[id] = result;
    return out;
}

std::string storedFlags(int mode) {
    return ember::KeyValueStore::shared().getStringForKey(Performance::flagKey(mode), "<none>");
}

// A string of kAchievements flags with the given places set.
std::string flagsWith(std::initializer_list<int> unlocked) {
    std::string flags(kAchievements, '0');
    for (int id : unlocked) flags[static_cast<size_t>(id)] = '1';
    return flags;
}

void setFlagMode(GScene& s, bool flag) {
    s.setFlagMode(flag);
}

void tapPanel(const GScene& s, int i) { PlayWorld::tap(PlayWorld::onScreen(s, i)); }

int firstMine(const GScene& s) {
    for (size_t i = 0; i < s.play().board().numbers().size(); ++i)
        if (s.play().board().numbers()[i] == GScene::kMineNumber) return static_cast<int>(i);
    return -1;
}

// Opens every closed panel that is no mine, one tap each, after a first tap on the centre.
void clearByTaps(GScene& s) {
    tapPanel(s, static_cast<int>(s.m_panels.size() / 2));
    for (size_t i = 0; i < s.m_panels.size() && !s.play().cleared(); ++i)
        if (s.m_panels[i]->getTag() == GScene::kPanelClosed && s.play().board().numbers()[i] != GScene::kMineNumber)
            tapPanel(s, static_cast<int>(i));
}

}  // namespace

TEST(PlayScreenAchievements, FirstClearUnlocksAndTheSecondMeetsThemAgain) {
    PlayWorld world;
    writeEasyTable(world);
    GScene* s = world.openScreen(1, 9, 9, 0);  // no mines: the first tap clears
    ASSERT_NE(s, nullptr);
    // The screen creates the mode's flags when it is built, before any game ends.
    EXPECT_EQ(storedFlags(1), flagsWith({}));
    EXPECT_TRUE(met(*s).empty());

    tapPanel(*s, 40);
    ASSERT_TRUE(s->play().cleared());
    ASSERT_EQ(s->play().award().achievementResults.size(), static_cast<size_t>(kAchievements));
    // A clear at once without flags: the first clear, every time limit and no flag used.
    EXPECT_EQ(met(*s), ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1));
    EXPECT_EQ(storedFlags(1), flagsWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The next game is a fresh screen: the same achievements are met again, and the longest
    // winning streak, now 2, unlocks its own.
    s = world.openScreen(1, 9, 9, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(met(*s).empty());
    tapPanel(*s, 40);
    ASSERT_TRUE(s->play().cleared());
    auto expected = ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
    expected[27] = 1;
    EXPECT_EQ(met(*s), expected);
    EXPECT_EQ(storedFlags(1), flagsWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27}));
}

// A clear in about 4.4 s that used a flag, with one tap that opened exactly 10 panels before
// the tap that ended the game.
TEST(PlayScreenAchievements, ClearReadsPlayTimeFlagsAndTheLongestChain) {
    PlayWorld world;
    writeEasyTable(world);
    GScene* s = world.openScreen(1, 5, 4, 0);
    ASSERT_NE(s, nullptr);
    setFlagMode(*s, true);
    for (int i = 10; i < 15; ++i) tapPanel(*s, i);  // flag row 2
    setFlagMode(*s, false);
    tapPanel(*s, 0);  // opens rows 0 and 1: 10 panels
    ASSERT_EQ(s->play().chain(), 10);
    PlayWorld::frames(4 * 60);
    setFlagMode(*s, true);
    for (int i = 10; i < 15; ++i) tapPanel(*s, i);  // the flags go again, but were used
    setFlagMode(*s, false);
    tapPanel(*s, 10);  // opens rows 2 and 3: the stage is cleared
    ASSERT_TRUE(s->play().cleared());
    ASSERT_GT(s->play().playTime(), 4.f);
    ASSERT_LT(s->play().playTime(), 5.f);
    // t = 4: the limits from 90 s down to 5 s are met, 3 s is not; no flag-free clear; the
    // 10-panel first tap meets the chain of 10.
    auto expected = ids({0, 1, 2, 3, 4, 5, 6, 7}, 1);
    expected[22] = 1;
    EXPECT_EQ(met(*s), expected);
    EXPECT_EQ(storedFlags(1), flagsWith({0, 1, 2, 3, 4, 5, 6, 7, 22}));
}

// The clear count the check reads already includes the clear that ends this game.
TEST(PlayScreenAchievements, ClearCountIncludesThisClear) {
    struct Case {
        int clearsBefore;
        bool meetsTen;
    };
    for (const Case c : {Case{8, false}, Case{9, true}, Case{10, false}}) {
        PlayWorld world;
        writeEasyTable(world);
        for (int i = 0; i < c.clearsBefore; ++i) stats::setClearCount(1);
        GScene* s = world.openScreen(1, 9, 9, 0);
        ASSERT_NE(s, nullptr);
        tapPanel(*s, 40);
        ASSERT_TRUE(s->play().cleared());
        EXPECT_EQ(stats::getClearCount(1), c.clearsBefore + 1);
        EXPECT_EQ(met(*s).count(10), c.meetsTen ? 1u : 0u) << c.clearsBefore << " clears before";
        EXPECT_EQ(storedFlags(1)[10], c.meetsTen ? '1' : '0') << c.clearsBefore << " clears before";
    }
}

// A game over runs the check as well: the games not cleared, with this one, are counted.
TEST(PlayScreenAchievements, GameOverCountsTheGamesNotCleared) {
    struct Case {
        int playsBefore;  // games started before, none cleared
        std::map<int, int> expected;
    };
    for (const Case& c : {Case{9, {{16, 1}}}, Case{10, {}}}) {
        PlayWorld world;
        writeEasyTable(world);
        for (int i = 0; i < c.playsBefore; ++i) stats::setPlayCount(1);
        // All but one panel outside the 3 x 3 around the first tap are mines: that tap opens
        // those 9 and leaves the stage open.
        GScene* s = world.openScreen(1, 9, 9, 71);
        ASSERT_NE(s, nullptr);
        tapPanel(*s, 40);
        ASSERT_EQ(s->play().chain(), 9);
        ASSERT_FALSE(s->play().cleared());
        const int mine = firstMine(*s);
        ASSERT_GE(mine, 0);
        tapPanel(*s, mine);
        ASSERT_TRUE(s->play().gameOver());
        EXPECT_EQ(met(*s), c.expected) << c.playsBefore << " games before";
        EXPECT_EQ(storedFlags(1), c.expected.empty() ? flagsWith({}) : flagsWith({16}))
            << c.playsBefore << " games before";
    }
}

TEST(PlayScreenAchievements, CrazyRunsNoCheck) {
    for (const bool clear : {true, false}) {
        PlayWorld world;
        writeEasyTable(world);  // CRAZY builds EASY's table
        GScene* s = world.openScreen(4, 9, 9, 0);
        ASSERT_NE(s, nullptr);
        if (clear) {
            clearByTaps(*s);
            ASSERT_TRUE(s->play().cleared());
        } else {
            tapPanel(*s, 40);
            const int mine = firstMine(*s);
            ASSERT_GE(mine, 0);
            tapPanel(*s, mine);
            ASSERT_TRUE(s->play().gameOver());
        }
        EXPECT_EQ(s->play().award().achievementResults, std::vector<int32_t>(kAchievements, 0)) << (clear ? "clear" : "game over");
        for (int mode : {1, 2, 3})
            EXPECT_FALSE(ember::KeyValueStore::shared().hasKey(Performance::flagKey(mode)))
                << (clear ? "clear" : "game over") << ", flags of mode " << mode;
    }
}

// The flag forms without a mode follow the game manager's mode at the time of each call, not
// the mode the table was loaded for.
TEST(PlayScreenAchievements, FlagsFollowTheManagersModeAtCallTime) {
    PlayWorld world;
    writeEasyTable(world);
    const Performance table(1);
    ASSERT_EQ(table.getAllCount(), kAchievements);
    GScene* manager = GScene::sharedGameManager();
    const int modeBefore = manager->m_mode;

    manager->m_mode = 2;
    EXPECT_EQ(table.getPerformanceData(), flagsWith({}));
    table.savePerformance(5);
    EXPECT_EQ(table.getPerformanceIdData(5), 1);
    EXPECT_EQ(storedFlags(2), flagsWith({5}));
    EXPECT_FALSE(ember::KeyValueStore::shared().hasKey(Performance::flagKey(1)));

    manager->m_mode = 1;
    EXPECT_EQ(table.getPerformanceIdData(5), 0);
    manager->m_mode = 4;  // no flags: nothing read, nothing stored
    EXPECT_EQ(table.getPerformanceData(), "");
    table.savePerformance(6);
    EXPECT_EQ(storedFlags(2), flagsWith({5}));
    EXPECT_EQ(storedFlags(1), flagsWith({}));
    manager->m_mode = modeBefore;
}
