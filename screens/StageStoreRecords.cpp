#include "screens/StageStoreRecords.h"

#include <algorithm>

#include "data/Performance.h"
#include "engine/store/KeyValueStore.h"
#include "platform/LocalizedText.h"
#include "progress/AchievementCheck.h"
#include "progress/Award.h"
#include "progress/StageSave.h"
#include "progress/Statistics.h"
#include "rules/Modes.h"
#include "settings/Init.h"

StageStoreRecords::StageStoreRecords(int mode, const Performance* table, int pointsAtStart, int titleAtStart)
    : mode_(mode), table_(table), pointsAtStart_(pointsAtStart), titleAtStart_(titleAtStart) {}

void StageStoreRecords::keep(const std::string& savedStage, bool firstOpenTap) {
    // The play counted and the stage that counts it reach the file together: a stage resumed
    // after a kill is never counted again, and one that is not resumed was never counted.
    ember::KeyValueStore::Batch unit;
    if (firstOpenTap) stats::setPlayCount(mode_);
    stagesave::write(savedStage);
}

board::EndAward StageStoreRecords::recordEnd(const board::EndFacts& facts) {
    // The records, the achievement flags, the award and the saved stage's removal reach the
    // file together: a kill leaves the whole end or none of it, and never a stage to resume
    // whose end is already counted.
    ember::KeyValueStore::Batch unit;
    if (facts.firstOpenTap) stats::setPlayCount(mode_);
    if (facts.cleared) {
        stats::recordClear(mode_, facts.stage, facts.playTime);
    } else {
        Init::saveGameOverCnt();
        stats::recordGameOver(mode_);
    }
    board::EndAward award;
    if (table_) {
        const int count = std::max(0, table_->getAllCount());
        award.achievementResults.assign(static_cast<size_t>(count), kAchievementNotMet);
        for (int id = 0; id < count; ++id)
            award.achievements.push_back({table_->getPerformance(id + 1), table_->getPt(id + 1)});
        if (modes::of(mode_).hasAchievements) {
            // The check reads the records just written.
            GameFacts game;
            game.mode = mode_;
            game.cleared = facts.cleared;
            game.gameOver = !facts.cleared;
            game.playTime = facts.playTime;
            game.maxChain = facts.maxChain;
            game.flagUsed = facts.flagUsed;
            checkAchievements(game, *table_, award.achievementResults);
            const AwardResult paid = awardGame(award.achievementResults, *table_, pointsAtStart_, titleAtStart_);
            award.pointsEarned = paid.pointsEarned;
            award.titlesGained = paid.newTitleNo != titleAtStart_ ? paid.titlesGained : 0;
            award.titleTexts = paid.titleTexts;
        }
    }
    award.pointsSummaryText = LocalizedText("KEYGETPOINT");
    stagesave::drop();
    return award;
}
