// The reward step after a finished game of EASY, NORMAL or HARD: pays the points of every
// achievement met (newly or again), stores the new total and recomputes the title.
#pragma once
#include <string>
#include <vector>

class Performance;

struct AwardResult {
    int pointsEarned = 0;    // sum of the points of every achievement with result 1 or 2
    int newTotal = 0;        // the stored total after this game
    int newTitleNo = 0;      // the stored title number after this game
    int titlesGained = 0;    // newTitleNo - title at start; 0 or negative shows no title popup
    int newlyUnlocked = 0;   // results equal to 1: one popup each
    // One text per title gained, in rising order: "<title> <sub-line>" of title at start + k.
    std::vector<std::string> titleTexts;
};

// results: the game's achievement results (0 / 1 / 2 per id, as the check left them);
// table: the mode's achievement table; pointsAtStart / titleAtStart: what the play screen read
// when it was built.
AwardResult awardGame(const std::vector<int>& results, const Performance& table,
                      int pointsAtStart, int titleAtStart);
