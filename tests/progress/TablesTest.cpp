// The stage and effect tables: reading them, and the safe stand-ins for damaged ones.
#include "Fixture.h"

#include "data/Magic.h"
#include "data/Performance.h"
#include "data/Stage.h"
#include "data/Title.h"

namespace {

// Most entries break or touch one rule. Sides may be 1 to 100, so stage 12 is accepted and stage
// 10 with 101 is not. Stage 6 has 10 mines on 9 panels. Stage 13 has fewer mines than panels, but
// 56 + 9 = 65 exceeds its 64. Stage 11 is left out on purpose, for the lookup of a number the
// table lacks.
const char* kEasyTable = R"({
  "1": {"name": "first", "banmen_x": 9, "banmen_y": 8, "bomb": 10.9, "getpoint": 5},
  "2": {"name": "wide", "banmen_x": 30.7, "banmen_y": 16, "bomb": 99, "getpoint": 50},
  "3": {"name": "no mines", "banmen_x": 9, "banmen_y": 9, "bomb": "ten"},
  "4": {"name": "no rows", "banmen_x": 9, "bomb": 10},
  "5": {"name": "empty", "banmen_x": 0, "banmen_y": 9, "bomb": 1},
  "6": {"name": "overfull", "banmen_x": 3, "banmen_y": 3, "bomb": 10},
  "7": {"name": "huge", "banmen_x": 1e12, "banmen_y": 9, "bomb": 1},
  "8": "not an object",
  "9": {"banmen_x": 5, "banmen_y": 5, "bomb": 3},
  "10": {"name": "too wide", "banmen_x": 101, "banmen_y": 9, "bomb": 1},
  "12": {"name": "largest", "banmen_x": 100, "banmen_y": 100, "bomb": 2000},
  "13": {"name": "no room for a safe start", "banmen_x": 8, "banmen_y": 8, "bomb": 56}
})";

void expectFallback(const Stage& s) {
    EXPECT_TRUE(s.isFallback());
    EXPECT_EQ(s.getBanmenX(), 9);
    EXPECT_EQ(s.getBanmenY(), 9);
    EXPECT_EQ(s.getBomb(), 10);
}

}  // namespace

using Tables = ProgressTest;

TEST_F(Tables, StageReadsTheModesTableWithNumbersTruncated) {
    writeFile("stage_easy.json", kEasyTable);
    // The width of 16 differs from stage 1 of the easy table, so getBanmenX alone shows which file
    // a mode has read.
    writeFile("stage_crazy.json", R"({"1": {"name": "c", "banmen_x": 16, "banmen_y": 16, "bomb": 1}})");
    const Stage first(1, 1);
    EXPECT_FALSE(first.isFallback());
    EXPECT_EQ(first.getName(), "first");
    EXPECT_EQ(first.getBanmenX(), 9);
    EXPECT_EQ(first.getBanmenY(), 8);
    EXPECT_EQ(first.getBomb(), 10);
    EXPECT_EQ(first.getPoint(), 5);
    const Stage wide(2, 1);
    // 30.7 becomes 30: fractions are dropped, not rounded, just as 10.9 mines became 10 above.
    EXPECT_EQ(wide.getBanmenX(), 30);
    EXPECT_EQ(wide.getBomb(), 99);
    // Name and points are not needed to play; a stage without them is still the table's.
    const Stage plain(9, 1);
    EXPECT_FALSE(plain.isFallback());
    EXPECT_EQ(plain.getBanmenX(), 5);
    const Stage largest(12, 1);
    EXPECT_FALSE(largest.isFallback());
    EXPECT_EQ(largest.getBanmenX(), 100);
    EXPECT_EQ(largest.getBanmenY(), 100);
    for (int mode : {4, 0, 7}) EXPECT_EQ(Stage(1, mode).getBanmenX(), 16) << mode;
    EXPECT_STREQ(Stage::fileForMode(2), "stage_normal.json");
    EXPECT_STREQ(Stage::fileForMode(3), "stage_hard.json");
}

TEST_F(Tables, DamagedStagesFallBackWithOneLogLine) {
    writeFile("stage_easy.json", kEasyTable);
    // Each row gives a stage and the part of the log line that must name its defect. Stage 8
    // exists but is no object, and is reported in the same words as the absent stages 11 and -1.
    const struct {
        int stage;
        const char* why;
    } cases[] = {{3, "\"bomb\" is not a number"}, {4, "lacks \"banmen_y\""}, {5, "impossible board"},
                 {6, "impossible board"}, {7, "impossible board"}, {8, "has no stage \"8\""},
                 {10, "impossible board"}, {13, "bomb 56 + 9 exceeds its 64 panels"},
                 {11, "has no stage \"11\""}, {-1, "has no stage \"-1\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The log keeps growing over the cases, so one new line is measured against the count
        // before the load.
        const size_t before = logLinesWith("stage:").size();
        expectFallback(Stage(c.stage, 1));
        const auto lines = logLinesWith("stage:");
        // This must stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(c.why), std::string::npos) << lines.back();
    }
}

// CRAZY boards are half mines whatever the table says, so the room a safe first tap needs is
// judged on that half; its fallback board is half mines too.
TEST_F(Tables, CrazyBoardsAreHalfMinesAndNeedRoomForASafeStart) {
    writeFile("stage_crazy.json", R"({"1": {"banmen_x": 16, "banmen_y": 16, "bomb": 1},
                                      "2": {"banmen_x": 4, "banmen_y": 4, "bomb": 0},
                                      "3": {"banmen_x": 6, "banmen_y": 3, "bomb": 0}})");
    // 16 x 16 = 256 panels, half of them mines: 128. The 1 in the table is ignored.
    EXPECT_EQ(Stage(1, 4).getBomb(), 128);
    const Stage cramped(2, 4);  // 8 mines and 9 safe panels do not fit in 16
    EXPECT_TRUE(cramped.isFallback());
    EXPECT_EQ(cramped.getBomb(), 40);
    const Stage justFits(3, 4);  // 9 mines beside 9 safe panels
    EXPECT_FALSE(justFits.isFallback());
    // 6 x 3 = 18 panels hold exactly 9 mines and 9 free panels, so the limit itself is allowed.
    EXPECT_EQ(justFits.getBomb(), 9);
}

TEST_F(Tables, MissingOrMalformedStageFileFallsBack) {
    // In order: no file, JSON cut short, a valid root of the wrong kind, and an empty file. The
    // cast gives the list one element type, which nullptr beside string literals would not allow
    // to be deduced.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"1\": {", "[]", ""}) {
        SCOPED_TRACE(text ? text : "(missing)");
        removeFile("stage_normal.json");
        if (text) writeFile("stage_normal.json", text);
        expectFallback(Stage(1, 2));
        EXPECT_FALSE(logLinesWith("stage_normal.json").empty());
    }
}

namespace {

// Entry 9 with three systems; entry 2 with more systems than the effect has slots and start
// arrays shorter than its end arrays; every other entry empty.
std::string magicJson() {
    std::string t = R"({"1": {"name": "fireworks", )";
    // The text keys carry plain numbers (explain1), while the position keys below are padded to
    // two digits (p01).
    for (int i = 1; i <= 10; ++i)
        t += "\"explain" + std::to_string(i) + "\": \"e" + std::to_string(i) + "\", \"tweetexplain" +
             std::to_string(i) + "\": \"t" + std::to_string(i) + "\", ";
    for (int e = 1; e <= 10; ++e) {
        // Room for two digits and the terminator, enough for 01 to 10.
        char p[4];
        std::snprintf(p, sizeof p, "%02d", e);
        const std::string pre = std::string("\"p") + p;
        // The fractions are there to show truncation toward zero: -100.8 must read -100, and 50.5
        // must read 50.
        if (e == 9)
            t += pre + R"(_start_x": [0, -100.8, 100], )" + pre + R"(_start_y": [-600, -600, -600], )" +
                 pre + R"(_x": [0, -200, 200], )" + pre + R"(_y": [0, 50.5, 50], )";
        else if (e == 2)
            t += pre + R"(_start_x": [1], )" + pre + R"(_start_y": [], )" + pre + R"(_x": [1,2,3,4,5,6,7,8], )" +
                 pre + R"(_y": [1,2,3,4,5,6,7,8], )";
        else
            t += pre + R"(_start_x": [], )" + pre + R"(_start_y": [], )" + pre + R"(_x": [], )" + pre + R"(_y": [], )";
    }
    // The speed list is indexed by entry number, so its first element is only a filler: entry 9
    // gets 1.5 and entry 10 gets -3.
    t += R"("speed": [0, 1, 1, 1, 1, 1, 1, 1, 1, 1.5, -3], "enkinflg": [], "hp": []}})";
    return t;
}

}  // namespace

TEST_F(Tables, MagicReadsEntriesAndTheirSystems) {
    writeFile("magic.json", magicJson());
    const Magic m(1);
    // Entries count from 1 but the systems within an entry from 0, so (9, 1) below is the second
    // system of entry 9.
    EXPECT_EQ(m.getMagicSystemNum(9), 3);
    EXPECT_EQ(m.getMagicStartPosX(9, 1), -100);
    EXPECT_EQ(m.getMagicStartPosY(9, 2), -600);
    EXPECT_EQ(m.getMagicSystemPosX(9, 2), 200);
    EXPECT_EQ(m.getMagicSystemPosY(9, 1), 50);
    EXPECT_FLOAT_EQ(m.getMagicSpeed(9), 1.5f);
    EXPECT_EQ(m.getName(), "fireworks");
    EXPECT_EQ(m.getExplain(10), "e10");
    EXPECT_EQ(m.getTweetExplain(1), "t1");
    // The table also holds entry 2's surplus systems and entry 10's negative speed, so loading
    // those is not logged as damage.
    EXPECT_TRUE(logLinesWith("magic:").empty());
}

TEST_F(Tables, MagicOutOfRangeReadsZero) {
    writeFile("magic.json", magicJson());
    const Magic m(1);
    EXPECT_EQ(m.getMagicSystemNum(2), Magic::kMaxSystems);  // capped to the effect's slots
    EXPECT_EQ(m.getMagicStartPosY(2, 0), 0);                 // shorter start array
    // Entry 9 has systems 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(m.getMagicStartPosX(9, 3), 0);
    EXPECT_EQ(m.getMagicStartPosX(9, -1), 0);
    for (int entry : {0, 11, -5}) {
        EXPECT_EQ(m.getMagicSystemNum(entry), 0);
        EXPECT_EQ(m.getMagicSystemPosX(entry, 0), 0);
    }
    EXPECT_EQ(m.getMagicSpeed(10), 0.f);   // a negative flight time
    EXPECT_EQ(m.getMagicSpeed(11), 0.f);   // beyond the list
    EXPECT_EQ(m.getExplain(0), "");
}

// Offsets far outside any screen (an INT_MAX start offset overflowed the effect's position sum)
// read as the bound (the load logs its problems in one line).
TEST_F(Tables, MagicOffsetsAreHeldToABound) {
    // Four values lie outside the bound of 100000 either way, and 100001 does so by just one.
    // -99999 lies inside and must come through unchanged. 1e300 fits a double but no int, so it
    // has to be limited before it is converted.
    writeFile("magic.json", R"({"1": {"p01_start_x": [2147483647], "p01_start_y": [-2147483648],
                                     "p01_x": [100001, -99999], "p01_y": [1e300, 5], "speed": [1, 1]}})");
    const size_t before = logLinesWith("magic:").size();
    const Magic m(1);
    EXPECT_EQ(m.getMagicStartPosX(1, 0), 100000);
    EXPECT_EQ(m.getMagicStartPosY(1, 0), -100000);
    EXPECT_EQ(m.getMagicSystemPosX(1, 0), 100000);
    EXPECT_EQ(m.getMagicSystemPosX(1, 1), -99999);
    EXPECT_EQ(m.getMagicSystemPosY(1, 1), 5);
    // Four values were cut back, yet the load adds a single line.
    EXPECT_EQ(logLinesWith("magic:").size(), before + 1);
}

TEST_F(Tables, MissingOrDamagedMagicTableIsEmpty) {
    // In order: no file, malformed JSON, no entry "1", and an entry whose fields have the wrong
    // types.
    for (const char* text : {static_cast<const char*>(nullptr), "{oops", R"({"2": {}})",
                             R"({"1": {"p09_x": "x", "speed": [1, "a"]}})"}) {
        SCOPED_TRACE(text ? text : "(missing)");
        removeFile("magic.json");
        if (text) writeFile("magic.json", text);
        // The search text has no colon, so lines that only mention magic.json count too.
        const size_t before = logLinesWith("magic").size();
        const Magic m(1);
        EXPECT_GT(logLinesWith("magic").size(), before);
        EXPECT_EQ(m.getMagicSystemNum(9), 0);
        EXPECT_EQ(m.getMagicSystemPosX(9, 0), 0);
        EXPECT_EQ(m.getMagicSpeed(9), 0.f);
    }
}

// The JSON reader throws for a number it cannot hold as a double; every table treats that as
// damage, with its usual stand-in and a line that says why.
TEST_F(Tables, NumberBeyondTheDoubleRangeIsDamage) {
    // The largest double is about 1.8e308, so 1e999, -1e999 and 1E400 are valid JSON text that no
    // double can hold.
    writeFile("stage_easy.json", R"({"1": {"name": "a", "banmen_x": 9, "banmen_y": 9, "bomb": 1e999}})");
    writeFile("title_en.json", R"({"1": {"title": ["a", "b"], "title_sub": ["x", "y"], "point": [0, -1e999]}})");
    writeFile("performance_easy_en.json", R"({"1": {"performancename": ["", "a"], "getpt": [0, 1E400]}})");
    writeFile("magic.json", R"({"1": {"speed": [0, 1e999]}})");
    expectFallback(Stage(1, 1));
    EXPECT_EQ(Title(1).getTitle(1), "");
    EXPECT_EQ(Performance(1).getAllCount(), 0);
    EXPECT_EQ(Magic(1).getMagicSpeed(1), 0.f);
    for (const char* file : {"stage_easy.json", "title_en.json", "performance_easy_en.json", "magic.json"}) {
        bool said = false;
        // A file may be named in several lines; one of them giving the reason is enough.
        for (const auto& line : logLinesWith(file)) said = said || line.find("beyond the range of a double") != std::string::npos;
        EXPECT_TRUE(said) << file;
    }
}
