// The hint's choice among hidden mines.
#include <gtest/gtest.h>

#include "rules/HintChoice.h"

using namespace board;

TEST(HintChoice, NoCandidateChoosesNothingAndDrawsNothing) {
    int draws = 0;
    auto rnd = [&] { ++draws; return 0u; };
    EXPECT_EQ(chooseHintPanel({}, true, rnd), -1);
    EXPECT_EQ(chooseHintPanel({}, false, rnd), -1);
    // An empty list must return before the draw, as a remainder by zero candidates is undefined.
    EXPECT_EQ(draws, 0);
}

TEST(HintChoice, VisibleFirstAlwaysPicksAVisibleCandidate) {
    const std::vector<HintCandidate> cands{{3, false}, {8, true}, {9, false}, {20, true}, {41, false}};
    // Fifty draws run ten times through the remainders of five candidates, so each starting place
    // is tried.
    for (uint32_t r = 0; r < 50; ++r) {
        const int chosen = chooseHintPanel(cands, true, [&] { return r; });
        EXPECT_TRUE(chosen == 8 || chosen == 20) << "draw " << r;
    }
    // v = 1 passes over the first candidate only: the first visible one after it is 8.
    EXPECT_EQ(chooseHintPanel(cands, true, [] { return 1u; }), 8);
    // Draw 0 lands on panel 3, which is hidden, so the choice moves on to 8 as well.
    EXPECT_EQ(chooseHintPanel(cands, true, [] { return 0u; }), 8);
}

TEST(HintChoice, FallsBackToUniformWhenNothingIsVisible) {
    const std::vector<HintCandidate> hidden{{3, false}, {8, false}, {9, false}};
    EXPECT_EQ(chooseHintPanel(hidden, true, [] { return 5u; }), 9);   // 5 mod 3 = 2
    // 4294967295 is a multiple of 3, so index 0 gives panel 3; read as a signed -1 it would leave
    // remainder -1.
    EXPECT_EQ(chooseHintPanel(hidden, false, [] { return 0xFFFFFFFFu; }), 3);  // unsigned: 0
}

TEST(HintChoice, UniformIgnoresVisibility) {
    const std::vector<HintCandidate> cands{{3, false}, {8, true}, {9, false}};
    // 2 mod 3 = 2 picks the hidden 9 although 8 is visible.
    EXPECT_EQ(chooseHintPanel(cands, false, [] { return 2u; }), 9);
}
