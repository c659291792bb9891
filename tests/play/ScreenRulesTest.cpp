// The rules of the screens around the board that need no screen: the record screen's paging
// both ways and its arrows, its row texts, the how-to ring and the store link by build.
#include <gtest/gtest.h>

#include "rules/HowToPages.h"
#include "rules/RecordPages.h"
#include "rules/StoreLink.h"

namespace {

using record::Page;
// Short names that let the tables below read as {mode, kind}.
constexpr int S = record::kStatisticsPage, A = record::kAchievementPage;

TEST(RecordPaging, RightAndLeftWalkTheSequenceAndStopAtItsEnds) {
    struct Case {
        Page from;
        bool crazy;
        Page right, left;
    };
    // Each mode has its statistics page, then its achievement page, and then the next mode
    // follows. Mode 4 is reached only with crazy set and has statistics alone. At either end a
    // turn returns the same page, and {4, A}, which is outside the sequence, stays put both ways.
    const Case cases[] = {
        {{1, S}, false, {1, A}, {1, S}},  {{1, A}, false, {2, S}, {1, S}}, {{2, S}, false, {2, A}, {1, A}},
        {{2, A}, false, {3, S}, {2, S}},  {{3, S}, false, {3, A}, {2, A}}, {{3, A}, false, {3, A}, {3, S}},
        {{3, A}, true, {4, S}, {3, S}},   {{4, S}, true, {4, S}, {3, A}},  {{4, A}, true, {4, A}, {4, A}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.from.mode << " page " << c.from.kind << " crazy " << c.crazy);
        EXPECT_EQ(record::next(c.from, c.crazy), c.right);
        // Going back needs no crazy flag, since the page before is the same either way: {4, S}
        // always leads to {3, A}.
        EXPECT_EQ(record::previous(c.from), c.left);
    }
}

TEST(RecordPaging, ArrowsShowWhereAPageTurnLeads) {
    using record::Arrows;
    // The fields are left, then right: the first page has only a right arrow.
    EXPECT_EQ(record::arrowsFor({1, S}, false), (Arrows{false, true}));
    EXPECT_EQ(record::arrowsFor({1, S}, true), (Arrows{false, true}));
    EXPECT_EQ(record::arrowsFor({2, A}, false), (Arrows{true, true}));
    EXPECT_EQ(record::arrowsFor({3, A}, false), (Arrows{true, false}));
    // Crazy adds the right arrow here, because {4, S} then follows.
    EXPECT_EQ(record::arrowsFor({3, A}, true), (Arrows{true, true}));
    EXPECT_EQ(record::arrowsFor({4, S}, true), (Arrows{true, false}));
    // Every page that shows an arrow leads somewhere else through it.
    for (bool crazy : {false, true})
        for (int mode = 1; mode <= (crazy ? 4 : 3); ++mode)
            for (int kind : {S, A}) {
                // Not a page of the sequence, so a turn from it leads nowhere.
                if (mode == 4 && kind == A) continue;
                const Page p{mode, kind};
                const auto shown = record::arrowsFor(p, crazy);
                if (shown.right) {
                    EXPECT_NE(record::next(p, crazy), p) << mode << "/" << kind;
                }
                if (shown.left) {
                    EXPECT_NE(record::previous(p), p) << mode << "/" << kind;
                }
            }
}

TEST(RecordRows, WinRatioAndBestTime) {
    // No games played gives "0.00" instead of a division by zero.
    EXPECT_EQ(record::winRatioText(0, 0), "0.00");
    // Games come first, then wins: 4 of 7 is 57.142..., shown with two decimals.
    EXPECT_EQ(record::winRatioText(7, 4), "57.14");
    EXPECT_EQ(record::winRatioText(3, 3), "100.00");
    // -1 stands for no time yet and shows as 99m99s, while 0 is a real time.
    EXPECT_EQ(record::bestTimeText(-1, "m", "s"), "99m99s");
    EXPECT_EQ(record::bestTimeText(0, "m", "s"), "0m0s");
    // 125 = 2 * 60 + 5; the seconds are not padded.
    EXPECT_EQ(record::bestTimeText(125, "m", "s"), "2m5s");
    EXPECT_EQ(record::bestTimeText(59, "m", "s"), "0m59s");
}

TEST(HowToRing, FivePagesBothWaysAndTextOnTheFirstFour) {
    EXPECT_EQ(howto::right(5), 1);
    EXPECT_EQ(howto::left(1), 5);
    int page = 1;
    for (int i = 0; i < 5; ++i) page = howto::right(page);
    EXPECT_EQ(page, 1);
    // From page 1 the steps left go to 5, 4 and 3.
    for (int i = 0; i < 3; ++i) page = howto::left(page);
    EXPECT_EQ(page, 3);
    // The last page has no text, so callers must check for null before reading lines.
    EXPECT_EQ(howto::linesOf(5, true), nullptr);
    ASSERT_NE(howto::linesOf(1, false), nullptr);
    EXPECT_STREQ((*howto::linesOf(1, false))[2], "");
    EXPECT_STREQ((*howto::linesOf(2, true))[2], "GameOverです");
}

TEST(StoreLink, ThePlayBuildGetsTheMarketLinkEveryOtherAnswerTheAmazonOne) {
    EXPECT_STREQ(store::reviewLink(1), "market://details?id=jp.vellumo.android.mine");
    // Only 1 selects the market link; even a negative answer falls through to the other one.
    for (int answer : {0, 2, -1}) EXPECT_STREQ(store::reviewLink(answer), "amzn://apps/android?p=jp.vellumo.amazon.mine");
}

}  // namespace
