// The end-of-game achievement check of EASY, NORMAL and HARD: which achievements this game
// met, and whether meeting them unlocked them now or they were unlocked before.
#pragma once
#include <vector>

#include "rules/StageRecords.h"

class Performance;

// What the check says of each achievement (an entry of its results): the rules' kinds, which
// the stage model's result popups read.
using board::AchievementResult;
using board::kAchievementMetAgain;
using board::kAchievementNotMet;
using board::kAchievementUnlocked;

// What the play screen knows about a finished game.
struct GameFacts {
    int mode = 1;              // 1 EASY, 2 NORMAL, 3 HARD; any other value runs no check
    bool cleared = false;
    bool gameOver = false;
    float playTime = 0.f;      // elapsed seconds; truncated to whole seconds for the limits
    int maxChain = 0;          // most panels opened by one open tap (before the last tap)
    bool flagUsed = false;     // a flag was placed during the game (by the player or the hint)
};

// Runs the check. Reads the mode's statistics (already updated for this game), unlocks the
// achievements met in the mode's flag string, and writes kAchievementUnlocked or kAchievementMetAgain into results[id] for each id
// met; entries of ids not met are left as they are. results is grown to the table's count
// if it is shorter. Ids the table does not list are skipped.
void checkAchievements(const GameFacts& game, const Performance& table, std::vector<int>& results);
