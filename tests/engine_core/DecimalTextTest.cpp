// Decimal numbers read from text: what std::from_chars takes and refuses, under any locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "engine/base/DecimalText.h"

namespace ember {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    const char* text;
    std::optional<double> value;  // nothing: refused
    std::size_t used;             // the length read, when taken
};

// What std::from_chars gives for a double, case by case (the values a store reads back as well as
// the edges of the grammar and of the range).
const Case kCases[] = {
    {"0.05", 0.05, 4},
    {"-0", -0.0, 2},
    {"00012", 12, 5},
    {"2.", 2, 2},
    {"-.5", -0.5, 3},
    {"1e10", 1e10, 4},
    {"1E+5", 1e5, 4},
    {"2.5e-3", 2.5e-3, 6},
    {"1e", 1, 1},        // an exponent with no digits is not part of the number
    {"1e+", 1, 1},
    {"1.5e3x", 1500, 5},
    {"12abc", 12, 2},
    {"1,5", 1, 1},       // a comma is never the point
    {"0x1p3", 0, 1},     // no hexadecimal
    {"0e999", 0, 5},
    {"1.7976931348623157e308", 1.7976931348623157e308, 22},
    {"4.9e-324", 4.9e-324, 8},  // the smallest subnormal
    {"1e-310", 1e-310, 6},
    {"inf", kInf, 3},
    {"-INF", -kInf, 4},
    {"Infinity", kInf, 8},
    {"infin", kInf, 3},
    {"nan", kNan, 3},
    {"-nan", -kNan, 4},
    {"NaN(12_a)", kNan, 9},
    {"nan(1", kNan, 3},  // an unclosed payload is not part of it
    {"", std::nullopt, 0},
    {".", std::nullopt, 0},
    {"-", std::nullopt, 0},
    {"+1", std::nullopt, 0},
    {" 1", std::nullopt, 0},
    {"abc", std::nullopt, 0},
    {"in", std::nullopt, 0},
    {"1e400", std::nullopt, 0},   // beyond a double
    {"-1.8e308", std::nullopt, 0},
    {"1e-400", std::nullopt, 0},  // would be zero from digits that are not
};

void expectCases(const char* where) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(where) + ": \"" + c.text + "\"");
        std::size_t used = 0;
        const std::optional<double> got = readDecimal(c.text, &used);
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (!got) continue;
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
        if (std::isnan(*c.value))
            EXPECT_TRUE(std::isnan(*got));
        else
            EXPECT_EQ(*got, *c.value);
    }
}

TEST(DecimalText, ReadsWhatFromCharsReadsAndRefusesTheRest) { expectCases("classic locale"); }

// A process whose global locale writes decimals with a comma (as a German one does) still reads '.'.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(DecimalText, AGlobalCommaLocaleChangesNothing) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    expectCases("comma locale");
    std::locale::global(previous);
}

}  // namespace
}  // namespace ember
