// The mode table: every row is one the game and the tools can use, and an unknown mode number
// reads as the last row, as the game always read it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/Modes.h"

TEST(Modes, RowsAreNumberedInOrderWithTheirOwnFilesAndKeys) {
    std::set<std::string> files, suffixes;
    int id = 0;
    for (const modes::Mode& m : modes::kModes) {
        EXPECT_EQ(m.id, ++id) << m.name;
        EXPECT_TRUE(files.insert(m.stageTable).second) << m.name;
        EXPECT_TRUE(suffixes.insert(m.keySuffix).second) << m.name;
        EXPECT_GE(m.stages, 1) << m.name;
        // Achievements come with their table and the store key of their flags, or not at all.
        EXPECT_EQ(m.hasAchievements, m.achievementBase != nullptr) << m.name;
        EXPECT_EQ(m.hasAchievements, m.achievementKey != nullptr) << m.name;
    }
    EXPECT_EQ(modes::kModes.front().unlock, modes::Unlock::Always);
}

TEST(Modes, AnUnknownNumberReadsAsTheLastRow) {
    for (int id : {0, -1, 5, 99}) {
        EXPECT_STREQ(modes::of(id).name, "CRAZY") << id;
        EXPECT_STREQ(modes::achievementBaseOf(id), "performance_easy") << id;
    }
    EXPECT_STREQ(modes::of(2).stageTable, "stage_normal.json");
    EXPECT_STREQ(modes::achievementBaseOf(3), "performance_hard");
}
