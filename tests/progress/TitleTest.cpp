// Titles: the point-to-title rule, the points to the next title, damaged tables, and the award
// step that pays a finished game's achievements.
#include "Fixture.h"

#include "data/Performance.h"
#include "data/Title.h"
#include "progress/Award.h"
#include "progress/Points.h"

using Titles = ProgressTest;

TEST_F(Titles, PointTotalsMapToTitles) {
    // Index 0 is a placeholder, so titles 1, 2 and 3 need 0, 100 and 300 points.
    writeFile("title_en.json", titleJson({0, 0, 100, 300}));
    const Title t(1);
    // The title is the last index minus the number of entries above the total. At 99 both 100 and
    // 300 are above, so 3 - 2 = 1; at 100 only 300 is, so 3 - 1 = 2. Reaching a value exactly is
    // therefore enough.
    const struct {
        int points, title;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {100000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(t.getNextTitleNo(c.points), c.title);
    }
    EXPECT_EQ(t.getTitle(2), "T2");
    EXPECT_EQ(t.getTitleSub(3), "S3");
}

TEST_F(Titles, CountingRuleIsDefinedForAnyOrder) {
    // Values out of order: the answer counts the entries above the total, it never searches.
    writeFile("title_en.json", titleJson({0, 500, 0, 100}));
    const Title t(1);
    EXPECT_EQ(t.getNextTitleNo(0), 1);    // 500 and 100 are above 0
    EXPECT_EQ(t.getNextTitleNo(100), 2);  // only 500 is above 100
    // Nothing is above 500, so the answer is the last index, 3, although the value 500 belongs to
    // title 1.
    EXPECT_EQ(t.getNextTitleNo(500), 3);
}

TEST_F(Titles, PointsToTheNextTitle) {
    writeFile("title_en.json", titleJson({0, 0, 100, 300}));
    const Title t(1);
    // The first argument is the title held: title 2 needs 100 points, and 100 - 40 leaves 60.
    EXPECT_EQ(t.getNextPoint(1, 40), 60);
    EXPECT_EQ(t.getNextPoint(3, 500), 0);  // the last title
    EXPECT_EQ(t.getNextPoint(1, 150), -50);  // a stored title lagging behind: not clamped
    // Each of the three calls logs the table size, placeholder included; only the first also logs
    // a remainder of 60.
    EXPECT_EQ(logLinesWith("称号配列数 = 4").size(), 3u);
    EXPECT_EQ(logLinesWith("nextno = 2 point = 100 nextpoint = 60").size(), 1u);
}

TEST_F(Titles, JapaneseDevicesReadTheJapaneseTable) {
    // The table is chosen by the dictionary's KEYLANGUAGE text, not by the device language
    // directly, so the dictionaries must exist before the language matters.
    writeDictionaries();
    writeFile("title.json", titleJson({0, 0, 10}));
    writeFile("title_en.json", titleJson({0, 0, 10, 20}));
    setLanguage("ja");
    // The tables differ in length, 3 and 4 entries with the placeholder, so the count tells which
    // one was read.
    EXPECT_EQ(Title(1).count(), 3);
    setLanguage("fr");
    EXPECT_EQ(Title(1).count(), 4);
}

TEST_F(Titles, MissingOrDamagedTableGivesEmptyNamesAndALogLine) {
    // In order: no file, malformed JSON, a root that is no object, no entry "1", and a point list
    // that is a string.
    const char* damaged[] = {nullptr, "{not json", "[1,2]", "{\"2\":{}}", "{\"1\":{\"point\":\"x\"}}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text ? text : "(missing)");
        removeFile("title_en.json");
        if (text) writeFile("title_en.json", text);
        // A problem may be logged under either word, so both counts are added.
        const size_t before = logLinesWith("title").size() + logLinesWith("data:").size();
        const Title t(1);
        EXPECT_GT(logLinesWith("title").size() + logLinesWith("data:").size(), before);
        EXPECT_EQ(t.getTitle(1), "");
        EXPECT_EQ(t.getTitleSub(1), "");
        // -1 is no title number: it tells the caller that no title can be worked out.
        EXPECT_EQ(t.getNextTitleNo(100), -1);
        EXPECT_EQ(t.getNextPoint(1, 0), 0);
    }
}

TEST_F(Titles, ShortArraysAndOutOfRangeNumbersReadEmpty) {
    // The three arrays have different lengths, so a number must be checked against the array it
    // reads. Title 1 has a name but no sub-line, and title 2 has points but neither text.
    writeFile("title_en.json", "{\"1\":{\"title\":[\"a\",\"b\"],\"title_sub\":[\"x\"],\"point\":[0,0,5]}}");
    const Title t(1);
    EXPECT_EQ(t.getTitle(1), "b");
    EXPECT_EQ(t.getTitleSub(1), "");
    EXPECT_EQ(t.getTitle(2), "");
    EXPECT_EQ(t.getTitle(-1), "");
    EXPECT_EQ(t.getTitle(1 << 30), "");
    EXPECT_FALSE(logLinesWith("no sub-line for title number 1").empty());
}

TEST_F(Titles, FreshInstallHoldsTitleOneWithNoPoints) {
    // No title table is written here, so the 1 comes without one.
    EXPECT_EQ(points::getTitleNo(), 1);
    EXPECT_EQ(points::getPoint(), 0);
}

class Award : public ProgressTest {
protected:
    void SetUp() override {
        // The base set-up must run first: it prepares the asset directory that the files below go
        // into.
        ProgressTest::SetUp();
        writeFile("title_en.json", titleJson({0, 0, 100, 300}));
        // Achievement id k pays (k + 1) * 10 points.
        std::vector<int> pts;
        for (int id = 0; id < 33; ++id) pts.push_back((id + 1) * 10);
        writeFile("performance_easy_en.json", performanceJson(33, pts));
    }
};

TEST_F(Award, PaysNewAndRepeatedAchievementsAndPassesTwoTitles) {
    const Performance table(1);
    // Results are indexed by achievement id: 0 is not met, 1 met for the first time, 2 met again.
    std::vector<int> results(33, 0);
    results[0] = 2;    // 10 points, met again
    results[9] = 1;    // 100
    results[27] = 1;   // 280
    points::setPoint(5);
    // The old total and title are passed in. 5 + 10 + 100 + 280 = 395 passes both 100 and 300, so
    // the title goes from 1 to 3.
    const AwardResult a = awardGame(results, table, 5, 1);
    EXPECT_EQ(a.pointsEarned, 390);
    EXPECT_EQ(a.newTotal, 395);
    EXPECT_EQ(points::getPoint(), 395);
    EXPECT_EQ(a.newlyUnlocked, 2);
    EXPECT_EQ(a.titlesGained, 2);
    EXPECT_EQ(a.newTitleNo, 3);
    EXPECT_EQ(points::getTitleNo(), 3);
    // One text for each title passed, in rising order and without the one already held.
    EXPECT_EQ(a.titleTexts, (std::vector<std::string>{"T2 S2", "T3 S3"}));
}

TEST_F(Award, AMetAgainAchievementStillPays) {
    const Performance table(1);
    std::vector<int> results(33, 0);
    results[0] = 2;
    const AwardResult a = awardGame(results, table, 0, 1);
    EXPECT_EQ(a.pointsEarned, 10);
    EXPECT_EQ(a.newlyUnlocked, 0);
    EXPECT_EQ(a.titlesGained, 0);
    EXPECT_TRUE(a.titleTexts.empty());
    EXPECT_EQ(points::getTitleNo(), 1);
}

TEST_F(Award, TotalBelowTheStoredTitleLowersIt) {
    const Performance table(1);
    // 50 points are worth title 1, so the change from 3 is -2; a loss yields no texts.
    const AwardResult a = awardGame(std::vector<int>(33, 0), table, 50, 3);
    EXPECT_EQ(a.newTitleNo, 1);
    EXPECT_EQ(a.titlesGained, -2);
    EXPECT_TRUE(a.titleTexts.empty());
    EXPECT_EQ(points::getTitleNo(), 1);
}

TEST_F(Award, WithoutATitleTableTheStoredTitleIsKept) {
    removeFile("title_en.json");
    const Performance table(1);
    // With no table there is no upper limit to hold the number to, so 4 is read back as it is.
    points::setTitleNo(4);
    std::vector<int> results(33, 0);
    results[0] = 1;
    const AwardResult a = awardGame(results, table, 0, 4);
    EXPECT_EQ(points::getTitleNo(), 4);
    EXPECT_EQ(a.titlesGained, 0);
    EXPECT_EQ(points::getPoint(), 10);  // the points are still paid
}

TEST_F(Award, TotalNeverWrapsNegative) {
    const Performance table(1);
    // All 33 achievements together pay 10 x (1 + ... + 33) = 5610, far more than the 5 left below
    // the largest int. The total stops at that limit, as signed overflow is undefined in C++.
    std::vector<int> results(33, 2);
    const AwardResult a = awardGame(results, table, std::numeric_limits<int>::max() - 5, 3);
    EXPECT_EQ(a.newTotal, std::numeric_limits<int>::max());
}

// A damaged store's title number (INT_MIN once made the award loop run 2^31 times) is held to the
// table where it is read, and the award step lists only titles the table has.
TEST_F(Award, ATitleNumberOutsideTheTableIsHeldToIt) {
    const Performance table(1);
    std::vector<int> results(33, 0);
    results[9] = 1;  // 100 points: title 2 of 0..3
    struct Case {
        int stored, readAs;
    };
    // The limits are the table's first and last index, 0 and 3, so a number that is too low reads
    // as the placeholder 0, not as title 1.
    for (const Case& c : {Case{std::numeric_limits<int>::min(), 0}, Case{-5, 0}, Case{99, 3},
                          Case{std::numeric_limits<int>::max(), 3}}) {
        SCOPED_TRACE(c.stored);
        points::setTitleNo(c.stored);
        EXPECT_EQ(points::getTitleNo(), c.readAs);
        // The raw number is passed, not the limited one just read, so awardGame has to limit it
        // itself.
        const AwardResult a = awardGame(results, table, 0, c.stored);
        EXPECT_EQ(a.newTitleNo, 2);
        EXPECT_EQ(points::getTitleNo(), 2);
        // Coming from below, at most titles 1 and 2 can be listed.
        EXPECT_LE(a.titleTexts.size(), 2u);
    }
}
