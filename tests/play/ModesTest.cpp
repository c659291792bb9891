// The mode table: the rows the game's saved progress and screens depend on, the rules read from
// them (stages, clear times, short boards, the unlock, the title menu's buttons) and the row an
// unknown mode number reads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/Modes.h"
#include "rules/TitleMenu.h"

namespace {

// What a saved game and the screens see of each mode: a renamed key suffix or table would lose a
// player's statistics, a changed limit would change what an achievement asks.
struct Expected {
    int id;
    const char* name;
    const char* keySuffix;
    const char* stageTable;
    const char* achievementKey;  // null: no achievements
    modes::Unlock unlock;
    const char* titleButton;
    modes::ClearTimes clearTimes;
};

const Expected kExpected[] = {
    {1, "EASY", "EASY", "stage_easy.json", "performance_all_data_easy_key", modes::Unlock::Always,
     "mine_button_easy.png", {90, 60, 45, 30, 15, 10, 5, 3}},
    {2, "NORMAL", "NORMAL", "stage_normal.json", "performance_all_data_normal_key", modes::Unlock::Always,
     "mine_button_normal.png", {300, 240, 180, 150, 120, 110, 100, 90}},
    {3, "HARD", "HARD", "stage_hard.json", "performance_all_data_hard_key", modes::Unlock::Always,
     "mine_button_hard.png", {720, 660, 600, 540, 480, 450, 420, 390}},
    {4, "CRAZY", "CRAZY", "stage_crazy.json", nullptr, modes::Unlock::Review, "mine_button_crazy.png", {}},
};

std::string orNone(const char* s) { return s ? s : "(none)"; }

}  // namespace

TEST(Modes, RowsKeepTheNamesKeysFilesAndLimitsOfSavedGames) {
    ASSERT_EQ(modes::kModes.size(), std::size(kExpected));
    for (size_t i = 0; i < modes::kModes.size(); ++i) {
        const modes::Mode& m = modes::kModes[i];
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(m.id, e.id);
        EXPECT_STREQ(m.name, e.name);
        EXPECT_STREQ(m.keySuffix, e.keySuffix);
        EXPECT_STREQ(m.stageTable, e.stageTable);
        EXPECT_EQ(m.stages, 10);
        EXPECT_EQ(orNone(m.achievementKey), orNone(e.achievementKey));
        EXPECT_EQ(m.unlock, e.unlock);
        EXPECT_STREQ(m.titleButton, e.titleButton);
        for (int a = 1; a <= modes::kClearTimeAchievements; ++a)
            EXPECT_EQ(modes::clearTimeLimit(m.id, a), e.achievementKey ? e.clearTimes[a - 1] : -1) << a;
    }
}

TEST(Modes, EveryRowIsOneTheGameAndTheToolsCanUse) {
    std::set<std::string> files, suffixes, buttons;
    for (const modes::Mode& m : modes::kModes) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(files.insert(m.stageTable).second);
        EXPECT_TRUE(suffixes.insert(m.keySuffix).second);
        EXPECT_TRUE(buttons.insert(m.titleButton).second);
        EXPECT_GE(m.stages, 1);
        // Achievements come with their table, the store key of their flags and their clear
        // times, or not at all; a faster achievement never allows more time.
        EXPECT_EQ(m.hasAchievements, m.achievementBase != nullptr);
        EXPECT_EQ(m.hasAchievements, m.achievementKey != nullptr);
        for (size_t a = 0; a < m.clearTimes.size(); ++a) {
            EXPECT_EQ(m.clearTimes[a] > 0, m.hasAchievements) << a;
            if (a > 0 && m.hasAchievements) {
                EXPECT_LT(m.clearTimes[a], m.clearTimes[a - 1]) << a;
            }
        }
    }
    // A new player can always play something.
    EXPECT_EQ(modes::kModes.front().unlock, modes::Unlock::Always);
}

TEST(Modes, AnUnknownNumberReadsAsTheFallbackRow) {
    EXPECT_STREQ(modes::of(modes::kFallbackId).name, "CRAZY");
    for (int id : {0, -1, 5, 99}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(modes::has(id));
        EXPECT_EQ(&modes::of(id), &modes::of(modes::kFallbackId));
        // The fallback row has no achievements: its play screen reads the first mode's table.
        EXPECT_STREQ(modes::achievementBaseOf(id), "performance_easy");
        EXPECT_EQ(modes::clearTimeLimit(id, 1), -1);
    }
    for (const modes::Mode& m : modes::kModes) EXPECT_EQ(&modes::of(m.id), &m) << m.name;
    EXPECT_STREQ(modes::achievementBaseOf(3), "performance_hard");
}

TEST(Modes, AReviewOpensTheModesThatWaitForIt) {
    const struct {
        bool reviewWritten;
        std::vector<std::string> open;  // in the title menu's order
    } cases[] = {
        {false, {"EASY", "NORMAL", "HARD"}},
        {true, {"EASY", "NORMAL", "HARD", "CRAZY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reviewWritten);
        std::vector<std::string> open;
        for (const modes::Mode* m : modes::openRows(c.reviewWritten)) open.emplace_back(m->name);
        EXPECT_EQ(open, c.open);
    }
}

TEST(Modes, StagesRunThroughTheRowsCountAndStartAgain) {
    const struct {
        int mode, stored, played, afterClear;
    } cases[] = {
        {1, 1, 1, 2},    {1, 9, 9, 10}, {1, 10, 10, 1},  // the last stage's clear starts again
        {2, 0, 1, 1},    {2, 11, 1, 1}, {3, -7, 1, 1},   // a damaged stored number heals
        {99, 10, 10, 1}, {0, 42, 1, 1},                  // an unknown mode counts CRAZY's stages
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stored);
        EXPECT_EQ(modes::stageOrFirst(c.mode, c.stored), c.played);
        EXPECT_EQ(modes::stageAfterClear(c.mode, c.stored), c.afterClear);
    }
}

TEST(Modes, OnlyEasysShortBoardsAreShownWhole) {
    const struct {
        int mode, rows;
        bool whole;
    } cases[] = {
        {1, 8, true}, {1, 9, true}, {1, 7, false}, {1, 10, false}, {1, 24, false},
        {2, 9, false}, {3, 8, false}, {4, 9, false}, {99, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modes::showsWholeBoard(c.mode, c.rows), c.whole) << "mode " << c.mode << " rows " << c.rows;
}

TEST(TitleMenu, ModeButtonsStandTwoARowAndRecordBelowThem) {
    constexpr float w = 340;  // half of it plus half the gap: 190 off the centre line
    const struct {
        size_t i, n;
        float dx, dy;
    } buttons[] = {
        {0, 3, -190, -50}, {1, 3, 190, -50}, {2, 3, 0, -190},  // HARD alone: centred
        {2, 4, -190, -190}, {3, 4, 190, -190},                 // CRAZY beside it
    };
    for (const auto& b : buttons) {
        const titlemenu::Offset at = titlemenu::modeButton(b.i, b.n, w);
        EXPECT_EQ(at.dx, b.dx) << b.i << " of " << b.n;
        EXPECT_EQ(at.dy, b.dy) << b.i << " of " << b.n;
    }
    const struct {
        size_t n;
        float recordDown;
    } records[] = {{3, 330}, {4, 330}};
    for (const auto& r : records) EXPECT_EQ(titlemenu::rowDown(titlemenu::rowsFor(r.n)), r.recordDown) << r.n;
}
