// The stage model with no engine: what each move writes, the chain, the clock, the end and the
// order of the result popups. Boards are laid out exactly through the saved form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/StagePlay.h"

using namespace board;

namespace {

// Records every call the model makes and answers the end with a chosen award.
struct FakeRecords : StageRecords {
    std::vector<std::string> kept;
    std::vector<bool> firstTaps;
    std::vector<EndFacts> ends;
    EndAward answer;

    // Both lists grow together, so kept[i] and firstTaps[i] describe the same write. An end goes
    // to ends instead, which lets a test tell a stage that can be resumed from one that is over.
    void keep(const std::string& saved, bool firstOpenTap) override {
        kept.push_back(saved);
        firstTaps.push_back(firstOpenTap);
    }
    // The answer is handed back as it stands at that moment, so a test has to fill it before the
    // tap that ends the stage.
    EndAward recordEnd(const EndFacts& facts) override {
        ends.push_back(facts);
        return answer;
    }
};

// 7 x 3, rows 0..2 from the bottom, mines in cols 0 and 4, cols 5 and 6 opened by the first tap:
//   row 2:  M 2 0 2 M . .
//   row 1:  M 3 0 3 M . .
//   row 0:  M 2 0 2 M . .
// A tap at (2, 1) fills cols 1..3 and clears the stage; one at (1, 1) opens its 3 alone.
constexpr Grid kWall{7, 3};
int at(int col, int row) { return kWall.index(col, row); }

// The values have to agree with each other, since the decoder refuses a stage that contradicts
// itself: 6 mines are 2 columns of 3, the chain of 6 is the 2 opened columns of 3, and the one
// open tap goes with started. The 9 panels of cols 1 to 3 stay at 0, closed and without a mine.
SavedStage wallSaved() {
    SavedStage s;
    s.mode = 1;
    s.stage = 3;
    s.grid = kWall;
    s.mineCount = 6;
    s.started = true;
    s.playMillis = 4250;
    s.chain = 6;
    s.openTaps = 1;
    s.cells.assign(static_cast<size_t>(kWall.size()), 0);
    for (int row = 0; row < 3; ++row) {
        s.cells[static_cast<size_t>(at(0, row))] = kCellMine;
        s.cells[static_cast<size_t>(at(4, row))] = kCellMine;
        s.cells[static_cast<size_t>(at(5, row))] = kCellOpened;
        s.cells[static_cast<size_t>(at(6, row))] = kCellOpened;
    }
    return s;
}

// A constant source makes mine placement repeatable. The wall brings its own mines, so there it
// has no say in the layout.
uint32_t noRandom() { return 0; }

// The model is given a pointer, so the caller's FakeRecords must outlive the returned play. It is
// set before resume, so that a write made while resuming would show up in kept.
StagePlay wallPlay(FakeRecords& records) {
    StagePlay play;
    play.setRecords(&records);
    play.resume(wallSaved(), noRandom);
    return play;
}

}  // namespace

TEST(StagePlay, EveryMoveInPlayWritesTheStageAndTheEndWritesOnlyTheRecords) {
    FakeRecords records;
    StagePlay play = wallPlay(records);
    EXPECT_TRUE(records.kept.empty()) << "resuming writes nothing";

    // Panel (1, 1) touches the three mines of col 0, and a panel with a number does not spread, so
    // one panel opens and the chain drops from 6 to 1 while the maximum stays.
    EXPECT_EQ(play.tap(at(1, 1)).opened, std::vector<int>{at(1, 1)});
    EXPECT_EQ(play.chain(), 1);
    EXPECT_EQ(play.maxChain(), 6) << "the first tap's six panels";
    play.setFlagMode(true);
    EXPECT_TRUE(play.tap(at(0, 0)).flagged);
    EXPECT_TRUE(play.flagUsed());
    play.setFlagMode(false);
    ASSERT_EQ(records.kept.size(), 4u);  // the tap, the toggle, the flag, the toggle
    EXPECT_EQ(records.firstTaps, std::vector<bool>(4, false));
    // What was written last is the stage as it stands.
    std::string why;
    const auto last = decodeSavedStage(records.kept.back(), why);
    ASSERT_TRUE(last) << why;
    EXPECT_EQ(*last, play.saved());
    EXPECT_TRUE(records.ends.empty());

    // No mine touches (2, 1), so the fill opens the 8 safe panels still closed: 9 in cols 1 to 3
    // less the one opened before. That is more than 6, yet the end facts still carry 6, because
    // the last tap's own run is left out of maxChain.
    const TapResult clear = play.tap(at(2, 1));
    EXPECT_TRUE(clear.cleared);
    EXPECT_TRUE(play.cleared());
    EXPECT_FALSE(play.clockRunning());
    ASSERT_EQ(records.ends.size(), 1u);
    EXPECT_EQ(records.kept.size(), 4u) << "the end is no stage to resume";
    const EndFacts& end = records.ends[0];
    EXPECT_TRUE(end.cleared);
    EXPECT_EQ(end.mode, 1);
    EXPECT_EQ(end.stage, 3);
    EXPECT_EQ(end.maxChain, 6) << "the longest chain before the last tap";
    EXPECT_TRUE(end.flagUsed);
    // No tick ran in this test, so the time is the saved 4250 ms turned into seconds.
    EXPECT_FLOAT_EQ(end.playTime, 4.25f);
    EXPECT_FALSE(end.firstOpenTap);

    // An ended stage takes no moves and writes nothing more.
    EXPECT_EQ(play.tap(at(1, 0)).panel, -1);
    EXPECT_EQ(play.altTap(at(1, 0)).panel, -1);
    EXPECT_FALSE(play.flagHint(at(0, 1)));
    play.setFlagMode(true);
    // This asks for a write without a move. After the end it must stay silent too, or the finished
    // stage could be resumed.
    play.keepNow();
    EXPECT_EQ(records.kept.size(), 4u);
    EXPECT_EQ(records.ends.size(), 1u);
}

TEST(StagePlay, TheFirstOpenTapCountsThePlayInTheSameWrite) {
    struct Case {
        const char* what;
        int mines;
        bool endsAtOnce;
    };
    for (const Case c : {Case{"a board with mines", 10, false}, Case{"a board the first tap clears", 0, true}}) {
        FakeRecords records;
        StagePlay play;
        play.setRecords(&records);
        // Beginning a stage writes nothing. The toggle, the two flag taps on panel 0 and the
        // toggle back make four writes marked false, and the tap on 40, the middle of the 9 x 9
        // board, is the fifth event.
        play.begin(2, 1, {9, 9}, c.mines, noRandom);
        play.setFlagMode(true);
        play.tap(0);  // a flag before the first open tap starts nothing
        EXPECT_FALSE(play.started()) << c.what;
        play.tap(0);
        play.setFlagMode(false);
        const TapResult first = play.tap(40);
        EXPECT_TRUE(first.minesPlaced) << c.what;
        // With 0 mines the fifth event is the end, so the first-tap mark travels in EndFacts and
        // keep stays at four calls. With 10 mines it travels in the fifth keep. Either way the
        // play is counted once.
        if (c.endsAtOnce) {
            ASSERT_EQ(records.ends.size(), 1u) << c.what;
            EXPECT_TRUE(records.ends[0].firstOpenTap) << c.what;
            EXPECT_EQ(records.firstTaps, std::vector<bool>(4, false)) << c.what;
        } else {
            EXPECT_TRUE(records.ends.empty()) << c.what;
            EXPECT_EQ(records.firstTaps, (std::vector<bool>{false, false, false, false, true})) << c.what;
        }
    }
}

TEST(StagePlay, AMineEndsTheGameAndStopsTheClock) {
    FakeRecords records;
    StagePlay play = wallPlay(records);
    // The saved 4.25 s and this second give 5.25, which the end has to carry and the later tick of
    // 3 s must not change.
    play.tick(1.0);
    EXPECT_DOUBLE_EQ(play.playClock(), 5.25);
    const TapResult hit = play.tap(at(4, 1));
    EXPECT_EQ(hit.mineHit, at(4, 1));
    EXPECT_FALSE(hit.cleared);
    EXPECT_TRUE(play.gameOver());
    ASSERT_EQ(records.ends.size(), 1u);
    EXPECT_FALSE(records.ends[0].cleared);
    EXPECT_FLOAT_EQ(records.ends[0].playTime, 5.25f);
    play.tick(3.0);
    EXPECT_DOUBLE_EQ(play.playClock(), 5.25);

    // Before the first open tap the clock stands too.
    StagePlay fresh;
    // This model has no records set, so it must also run without them.
    fresh.begin(1, 1, {9, 9}, 10, noRandom);
    fresh.tick(2.0);
    EXPECT_EQ(fresh.playClock(), 0.0);
}

TEST(StagePlay, ResultPopupsFollowTheAwardInOrder) {
    struct Case {
        const char* what;
        // One entry per achievement, in id order: 0 is not met, 1 newly met, 2 met again. Only a 1
        // brings a popup, so {2, 1, 0, 1} shows a2 and a4.
        std::vector<int> results;
        // Negative when a title is lost. The texts cap the title popups: 3 gained with a single
        // text shows one.
        int titlesGained;
        std::vector<std::string> titleTexts;
        std::vector<std::pair<ResultPopupKind, std::string>> expected;
    };
    using K = ResultPopupKind;
    const std::vector<Case> cases = {
        {"nothing met: the points summary alone", {0, 0, 0, 0}, 0, {}, {{K::PointsSummary, "points"}}},
        {"new ones by rising id, met-again ones skipped, then the points, then each title",
         {2, 1, 0, 1},
         2,
         {"t1", "t2"},
         {{K::Achievement, "a2"}, {K::Achievement, "a4"}, {K::PointsSummary, "points"}, {K::Title, "t1"}, {K::Title, "t2"}}},
        {"a title lost shows none", {1, 0, 0, 0}, -1, {}, {{K::Achievement, "a1"}, {K::PointsSummary, "points"}}},
        {"no more title popups than texts", {0, 0, 0, 0}, 3, {"t1"}, {{K::PointsSummary, "points"}, {K::Title, "t1"}}},
    };
    for (const Case& c : cases) {
        FakeRecords records;
        records.answer.achievementResults = c.results;
        records.answer.achievements = {{"a1", 10}, {"a2", 20}, {"a3", 30}, {"a4", 40}};
        records.answer.pointsEarned = 70;
        records.answer.titlesGained = c.titlesGained;
        records.answer.titleTexts = c.titleTexts;
        records.answer.pointsSummaryText = "points";
        StagePlay play = wallPlay(records);
        EXPECT_TRUE(play.resultPopups().empty()) << c.what;
        // From the untouched wall this one tap opens all 9 safe panels and clears the stage, and
        // the popups come from the award returned for that end.
        play.tap(at(2, 1));
        std::vector<std::pair<ResultPopupKind, std::string>> got;
        for (const ResultPopup& p : play.resultPopups()) {
            got.emplace_back(p.kind, p.text);
            if (p.kind == K::Achievement) {
                // The digit in the text is the achievement's id, so a2 must bring 20 points. This
                // catches a popup that takes its points by its place among the popups, where a2
                // would be first.
                EXPECT_EQ(p.points, (p.text[1] - '0') * 10) << c.what;
            }
            if (p.kind == K::PointsSummary) {
                EXPECT_EQ(p.total, 70) << c.what;
            }
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(StagePlay, ASavedStageComesBackAsItWas) {
    FakeRecords records;
    StagePlay play = wallPlay(records);
    play.tap(at(1, 1));
    play.setFlagMode(true);
    play.tap(at(0, 2));
    play.tick(0.5);
    std::string why;
    const auto saved = decodeSavedStage(encodeSavedStage(play.saved()), why);
    ASSERT_TRUE(saved) << why;
    StagePlay back;
    back.resume(*saved, noRandom);
    for (int i = 0; i < kWall.size(); ++i) {
        EXPECT_EQ(back.board().state(i), play.board().state(i)) << i;
        // The saved cells are set up with mine and opened bits but no numbers, so resuming has to
        // work the numbers out again from the mines.
        EXPECT_EQ(back.board().number(i), play.board().number(i)) << i;
        EXPECT_EQ(back.board().isFlagged(i), play.board().isFlagged(i)) << i;
    }
    EXPECT_EQ(back.board().minesLeft(), 5);
    EXPECT_TRUE(back.flagMode());
    EXPECT_EQ(back.chain(), 1);
    EXPECT_EQ(back.maxChain(), 6);
    EXPECT_TRUE(back.flagUsed());
    // 4.25 s and the tick of 0.5 s make 4750 whole milliseconds, so the saved form loses nothing.
    EXPECT_DOUBLE_EQ(back.playClock(), 4.75);
    EXPECT_TRUE(back.clockRunning());
    // It plays on as the original would.
    back.setFlagMode(false);
    EXPECT_TRUE(back.tap(at(2, 1)).cleared);

    // A stage saved before its first open tap keeps its flags; that tap still places the mines.
    StagePlay fresh;
    fresh.begin(1, 1, {9, 9}, 10, noRandom);
    fresh.setFlagMode(true);
    fresh.tap(80);
    const auto early = decodeSavedStage(encodeSavedStage(fresh.saved()), why);
    ASSERT_TRUE(early) << why;
    StagePlay later;
    later.resume(*early, noRandom);
    EXPECT_FALSE(later.started());
    EXPECT_TRUE(later.board().isFlagged(80));
    later.setFlagMode(false);
    EXPECT_TRUE(later.tap(40).minesPlaced);
    int mines = 0;
    for (int i = 0; i < 81; ++i) mines += later.board().isMine(i);
    EXPECT_EQ(mines, 10);
    // The counter goes by flags, not by mines found: 10 less the flag kept on panel 80, whether or
    // not a mine lies under it.
    EXPECT_EQ(later.board().minesLeft(), 9);
}

TEST(SavedStage, RefusesWhatNoGameCouldHaveSaved) {
    const std::string good = encodeSavedStage(wallSaved());
    std::string why;
    // The unchanged text must pass first, or the refusals below would prove nothing about the
    // changes made to it.
    ASSERT_TRUE(decodeSavedStage(good, why)) << why;
    // Every cut of it is refused, and so is anything after it.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(decodeSavedStage(good.substr(0, n), why)) << n;
    EXPECT_FALSE(decodeSavedStage(good + "A", why));

    // Encodes the wall after one change. The encoder writes a contradictory stage as it is given,
    // so the refusal has to come from the decoder.
    auto with = [](auto change) {
        SavedStage s = wallSaved();
        change(s);
        return encodeSavedStage(s);
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The spliced texts rely on the field order: version 1, mode 1, stage 3, 7 columns, 3 rows, 6
    // mines. The first ";6;" is therefore the mine count, and the cells follow the last ';'.
    const std::vector<Case> cases = {
        {"another version", "2" + good.substr(1)},
        {"no such mode", with([](SavedStage& s) { s.mode = 9; })},
        {"a stage past the last", with([](SavedStage& s) { s.stage = 11; })},
        {"a board too large", "1;1;3;101;3" + good.substr(good.find(";6;"))},
        {"a number with a sign", "1;+1" + good.substr(3)},
        {"a number too long", "1;1;3;7;3;6;1;0;99999999999999999999999;6;0;0;1;" + good.substr(good.rfind(';') + 1)},
        {"an open mine", with([](SavedStage& s) { s.cells[0] |= kCellOpened; })},
        {"a flag on an open panel", with([](SavedStage& s) { s.cells[at(5, 0)] |= kCellFlagged; })},
        {"fewer mines than the stage has", with([](SavedStage& s) { s.cells[0] = 0; })},
        {"a stage already cleared", with([](SavedStage& s) {
             // Mines stay closed and the rest is opened, so the text is refused for being cleared
             // and not for an open mine.
             for (uint8_t& c : s.cells) c = c == kCellMine ? c : uint8_t{kCellOpened};
         })},
        {"mines before the first tap", with([](SavedStage& s) { s.started = false; s.openTaps = 0; s.playMillis = 0; s.chain = 0; })},
        {"a flag nobody placed", with([](SavedStage& s) { s.cells[at(1, 0)] = kCellFlagged; })},
        {"a letter out of the alphabet", good.substr(0, good.size() - 1) + "*"},
        {"bits past the board's end", good.substr(0, good.size() - 1) + "/"},
        {"an empty text", ""},
        {"not a saved stage at all", "{\"mode\":1}"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a reason left by the refusal before cannot pass for this
        // one's.
        why.clear();
        EXPECT_FALSE(decodeSavedStage(c.text, why)) << c.what << ": " << c.text;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}
