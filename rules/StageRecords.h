// What a stage leaves in the store, seen from the rules: the interface the stage model writes
// through (the play screen hands it one that writes the key-value store), and the facts and
// answers that cross it. Nothing here knows the store.
#pragma once
#include <string>
#include <vector>

namespace board {

// What the achievement check says of one achievement (an entry of EndAward's results).
enum AchievementResult : int {
    kAchievementNotMet = 0,
    kAchievementUnlocked = 1,  // met, and unlocked by this game
    kAchievementMetAgain = 2,  // met, unlocked before
};

// A finished game as the records, the achievement check and the award read it.
struct EndFacts {
    int mode = 1;
    int stage = 1;
    bool cleared = false;      // false: a mine was opened
    float playTime = 0.f;      // elapsed seconds
    int maxChain = 0;          // most panels opened by one open tap (before the last tap)
    bool flagUsed = false;     // a flag was placed (by the player or the hint)
    bool firstOpenTap = false; // the tap that ended the game was also its first open tap
};

// One achievement of the mode's table as its popup shows it.
struct AchievementLine {
    std::string text;
    int points = 0;
};

// What the end's records answer: the achievement check and the award.
struct EndAward {
    // An AchievementResult per achievement id - 1.
    std::vector<int> achievementResults;
    // Text and points per achievement id - 1 (read for the ones unlocked by this game).
    std::vector<AchievementLine> achievements;
    int pointsEarned = 0;
    int titlesGained = 0;       // titles risen; 0 or less shows no title popup
    // "<title> <sub-line>" of each title gained, rising.
    std::vector<std::string> titleTexts;
    std::string pointsSummaryText;  // the points summary's heading
};

// Where a stage's moves and its end are written. Each call is one store unit: all of its
// writes reach the file together or none of them.
class StageRecords {
public:
    virtual ~StageRecords() = default;
    // After a move of a stage still in play: the stage as it now stands, in its saved form;
    // firstOpenTap counts one more play of the mode in the same unit.
    virtual void keep(const std::string& savedStage, bool firstOpenTap) = 0;
    // The end of the stage: its records, achievements and award, and the saved stage dropped.
    virtual EndAward recordEnd(const EndFacts& facts) = 0;
};

// Records that keep nothing and award nothing (a model asked questions with no store).
class NoRecords final : public StageRecords {
public:
    void keep(const std::string&, bool) override {}
    EndAward recordEnd(const EndFacts&) override { return {}; }
};

}  // namespace board
