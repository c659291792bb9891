// The headless host's script reader: every line kind, and the bad lines that must stop a run.
#include "hosts/mine/Script.h"

#include <gtest/gtest.h>

using minehost::parseScript;
using Kind = minehost::ScriptCommand::Kind;

// Blank lines and comment lines yield no command, and the rest keep the order of the script. The
// first three lines therefore give a single command, and the checks below can use fixed positions.
TEST(Script, ReadsEveryCommandWithCommentsAndBlankLines) {
    auto r = parseScript(
        "# a play\n"
        "\n"
        "wait 1.5\n"
        "frames 3   # three frames\n"
        "tap 405 719\n"
        "down 10 20\r\n"
        "move -5 20.25\n"
        "up 10 20\n"
        "dump out.json\n"
        "screenshot shot.png\n"
        "host isZaiko 0\n"
        "clock 59.5\n"
        "finger 2\n"
        "background\nforeground\nsurface-lost\nquit\n");
    // This has to stop the test on failure: a failed parse leaves the command list empty, and the
    // indexed reads below would then run past its end.
    ASSERT_EQ(r.error, "");
    std::vector<Kind> kinds;
    for (auto& c : r.commands) kinds.push_back(c.kind);
    // Matching the whole list also shows that the CRLF after "down 10 20" is accepted and that the
    // four bare words on the last line are read as separate commands.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Frames, Kind::Tap, Kind::Down, Kind::Move, Kind::Up,
                                        Kind::Dump, Kind::Screenshot, Kind::Host, Kind::Clock, Kind::Finger,
                                        Kind::Background, Kind::Foreground, Kind::SurfaceLost, Kind::Quit}));
    EXPECT_DOUBLE_EQ(r.commands[0].seconds, 1.5);
    EXPECT_EQ(r.commands[0].line, 3);
    // The number is followed by spaces and a comment on the same line, which must be cut off
    // before the words are counted.
    EXPECT_EQ(r.commands[1].frames, 3);
    // Coordinates may be negative or fractional, unlike the finger number, which must be whole and
    // not below 0.
    EXPECT_FLOAT_EQ(r.commands[4].x, -5);
    EXPECT_FLOAT_EQ(r.commands[4].y, 20.25f);
    EXPECT_EQ(r.commands[6].file, "out.json");
    EXPECT_EQ(r.commands[8].name, "isZaiko");
    // The value of a host line stays text; it is not turned into a number.
    EXPECT_EQ(r.commands[8].value, "0");
    EXPECT_DOUBLE_EQ(r.commands[9].seconds, 59.5);
    EXPECT_EQ(r.commands[10].finger, 2);
}

TEST(Script, AltTapTakesAPointLikeATap) {
    auto r = minehost::parseScript("alt-tap 405 719.5\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.commands[0].kind, Kind::AltTap);
    EXPECT_FLOAT_EQ(r.commands[0].y, 719.5f);
    EXPECT_NE(minehost::parseScript("alt-tap 405\n").error, "");
}

// One bad line discards the good ones before it: in the first case "wait 1" is valid, yet no
// command comes back.
TEST(Script, BadLinesNameTheLineAndKeepNothing) {
    struct Case { const char* text; const char* errorStart; };
    // A wrong word count is answered with the expected form, a wrong value with what the command
    // takes: "tap 1" gets the first, "tap x 2" the second. Text that number parsers commonly
    // accept, such as "nan" and "1e300", must still be refused, and 99999999999 does not fit a
    // 32-bit int.
    const Case cases[] = {
        {"wait 1\njump 3 4\n", "line 2: unknown command 'jump'"},
        {"tap 1\n", "line 1: expected 'tap X Y'"},
        {"tap 1 2 3\n", "line 1: expected 'tap X Y'"},
        {"tap x 2\n", "line 1: tap takes two numbers"},
        {"tap nan 2\n", "line 1: tap takes two numbers"},
        {"wait -1\n", "line 1: wait takes seconds"},
        {"wait 1e300\n", "line 1: wait takes seconds"},
        {"wait 3601\n", "line 1: wait takes seconds"},
        {"frames 216001\n", "line 1: frames takes a whole number"},
        {"frames 2.5\n", "line 1: frames takes a whole number"},
        {"frames 99999999999\n", "line 1: frames takes a whole number"},
        {"dump\n", "line 1: expected 'dump FILE'"},
        {"\n\nquit now\n", "line 3: expected 'quit'"},
        {"host isZaiko\n", "line 1: expected 'host NAME VALUE'"},
        {"clock\n", "line 1: expected 'clock SECONDS'"},
        {"clock -1\n", "line 1: clock takes seconds"},
        {"clock 1e9\n", "line 1: clock takes seconds"},
        {"finger\n", "line 1: expected 'finger N'"},
        {"finger 10\n", "line 1: finger takes a whole number from 0 to 9"},
        {"finger -1\n", "line 1: finger takes a whole number"},
        {"finger 1.5\n", "line 1: finger takes a whole number"},
    };
    for (const auto& c : cases) {
        auto r = parseScript(c.text);
        EXPECT_FALSE(r.error.empty()) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message is free to change.
        EXPECT_EQ(r.error.rfind(c.errorStart, 0), 0u) << "script: " << c.text << "\ngot: " << r.error;
        EXPECT_TRUE(r.commands.empty()) << c.text;
    }
}

TEST(Script, ControlBytesInALineAreRefused) {
    // The length is given because construction from a plain literal would stop at the zero byte
    // and leave "frames 1", a valid line.
    const std::string withNul("frames 1\0junk\n", 14);
    auto r = parseScript("wait 1\n" + withNul);
    EXPECT_EQ(r.error, "line 2: control character in the line");
    EXPECT_TRUE(r.commands.empty());
    // Tab between words and the carriage return before a line feed are the control characters that
    // must still pass.
    EXPECT_EQ(parseScript("tap\t1 2\r\n").error, "");
}

// An empty command list is not a failure in itself; the error text tells the two apart.
TEST(Script, EmptyScriptIsFine) {
    auto r = parseScript("# nothing\n\n");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.commands.empty());
}

TEST(Script, ReadsTheBackKeyAndTheWheel) {
    auto r = parseScript("back\nwheel 405 700 -12.5 200\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].kind, Kind::Back);
    EXPECT_EQ(r.commands[1].kind, Kind::Wheel);
    EXPECT_FLOAT_EQ(r.commands[1].x, 405);
    EXPECT_FLOAT_EQ(r.commands[1].y, 700);
    EXPECT_FLOAT_EQ(r.commands[1].dx, -12.5f);
    EXPECT_FLOAT_EQ(r.commands[1].dy, 200);
    // "inf" is refused like "nan" in a tap, so a wheel distance is finite.
    const std::pair<const char*, const char*> bad[] = {
        {"back now\n", "line 1: expected 'back'"},
        {"wheel 1 2 3\n", "line 1: expected 'wheel X Y DX DY'"},
        {"wheel 1 2 3 x\n", "line 1: wheel takes four numbers"},
        {"wheel 1 2 inf 4\n", "line 1: wheel takes four numbers"},
    };
    for (const auto& [text, error] : bad) {
        auto b = parseScript(text);
        EXPECT_EQ(b.error.rfind(error, 0), 0u) << text << " -> " << b.error;
        EXPECT_TRUE(b.commands.empty());
    }
}

// `key NAME` carries the game's own code (two names may share one: Enter and Space), `button`
// the touch kind; anything else is a bad line naming what it takes.
TEST(Script, ReadsKeysAndButtons) {
    auto r = parseScript("key up\nkey shift-tab\nkey enter\nkey space\nkey d\nbutton right\nbutton middle\nbutton left\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 8u);
    // Expected codes in script order: up, shift-tab, enter, space, d.
    const int codes[] = {1, 6, 7, 7, 9};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.commands[static_cast<size_t>(i)].kind, Kind::Key);
        EXPECT_EQ(r.commands[static_cast<size_t>(i)].key, codes[i]) << i;
    }
    // The three button lines follow the five key lines, so they sit at positions 5 to 7.
    for (int i = 5; i < 8; ++i) EXPECT_EQ(r.commands[static_cast<size_t>(i)].kind, Kind::Button);
    EXPECT_EQ(r.commands[5].button, 1);
    EXPECT_EQ(r.commands[6].button, 2);
    EXPECT_EQ(r.commands[7].button, 0);
    // Names are case-sensitive, so "Up" fails where "up" passes. In "key up down" the first name
    // is good, but the extra word brings the message about the form.
    const std::pair<const char*, const char*> bad[] = {
        {"key\n", "line 1: expected 'key NAME'"},
        {"key Up\n", "line 1: key takes up, down"},
        {"key escape\n", "line 1: key takes up, down"},
        {"key up down\n", "line 1: expected 'key NAME'"},
        {"button both\n", "line 1: button takes left, right or middle"},
        {"button\n", "line 1: expected 'button left|right|middle'"},
    };
    for (const auto& [text, error] : bad) {
        auto b = parseScript(text);
        EXPECT_EQ(b.error.rfind(error, 0), 0u) << text << " -> " << b.error;
        EXPECT_TRUE(b.commands.empty());
    }
}
