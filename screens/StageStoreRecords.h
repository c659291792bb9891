// The play screen's stage records: a stage's moves and its end written to the key-value store,
// each call one store unit (a kill leaves all of its writes or none).
#pragma once
#include "rules/StageRecords.h"

class Performance;

class StageStoreRecords final : public board::StageRecords {
public:
    // table: the mode's achievement table; the points and title the screen read when built.
    StageStoreRecords(int mode, const Performance* table, int pointsAtStart, int titleAtStart);
    // The saved stage, and one more play of the mode at the first open tap.
    void keep(const std::string& savedStage, bool firstOpenTap) override;
    // The clear or the game over's records (in the order each writes them), the achievement
    // check, the award, and the saved stage dropped.
    board::EndAward recordEnd(const board::EndFacts& facts) override;

private:
    int mode_;
    const Performance* table_;
    int pointsAtStart_;
    int titleAtStart_;
};
