/*
 * Runs one stage from begin or resume to its end. The tap methods pass the move to the board and
 * its result to settle, which updates the chain and then either keeps the stage in play or
 * finishes it. Finishing sends the facts to the records and turns their answer into popups. Once
 * end_ is set, moves are turned away until the next begin or resume. Neither of those writes to
 * the records; the first write comes with a move, a toggle or keepNow.
 */
#include "rules/StagePlay.h"

#include <algorithm>
#include <cmath>

namespace board {

namespace {
// One instance can serve every StagePlay without records because it holds no state.
NoRecords noRecords;
}  // namespace

// The pointer is not owned: the object must outlive its use here, and null goes back to noRecords.
void StagePlay::setRecords(StageRecords* records) { records_ = records; }

StageRecords& StagePlay::records() const { return records_ ? *records_ : noRecords; }

void StagePlay::begin(int mode, int stage, const Grid& grid, int mineCount,
                      const std::function<uint32_t()>& nextRandom) {
    mode_ = mode;
    stage_ = stage;
    board_.reset(grid, mineCount);
    board_.shuffle(nextRandom);
    flagMode_ = false;
    clock_ = 0.0;
    chain_ = maxChain_ = 0;
    flagUsed_ = false;
    end_ = End::None;
    award_ = {};
    popups_.clear();
}

// begin runs first because it clears the end, the award, the popups and the counters; the saved
// values must be laid over it afterwards.
void StagePlay::resume(const SavedStage& saved, const std::function<uint32_t()>& nextRandom) {
    begin(saved.mode, saved.stage, saved.grid, saved.mineCount, nextRandom);
    board_.restore(saved.grid, saved.mineCount, saved.cells, saved.openTaps);
    if (!board_.started()) board_.shuffle(nextRandom);
    flagMode_ = saved.flagMode;
    clock_ = static_cast<double>(saved.playMillis) / 1000.0;
    chain_ = saved.chain;
    maxChain_ = saved.maxChain;
    flagUsed_ = saved.flagUsed;
}

TapResult StagePlay::tap(int index) {
    if (ended()) return {};
    // Exactly one of the two switches is true, chosen by the toggle.
    return settle(board_.tap(index, !flagMode_, flagMode_));
}

TapResult StagePlay::open(int index) {
    if (ended()) return {};
    return settle(board_.tap(index, true, false));
}

TapResult StagePlay::altTap(int index) {
    if (ended()) return {};
    return settle(board_.altTap(index));
}

// This bypasses settle, so it sets flagUsed_ and writes the stage itself. The chain is untouched.
bool StagePlay::flagHint(int index) {
    if (ended() || !board_.flagHint(index)) return false;
    flagUsed_ = true;
    keep(false);
    return true;
}

void StagePlay::setFlagMode(bool flagMode) {
    flagMode_ = flagMode;
    if (!ended()) keep(false);
}

void StagePlay::tick(double seconds) {
    if (clockRunning() && seconds > 0) clock_ += seconds;
}

void StagePlay::setPlayTime(double seconds) { clock_ = std::max(0.0, seconds); }

void StagePlay::keepNow() {
    if (!ended()) keep(false);
}

TapResult StagePlay::settle(TapResult result) {
    // A negative panel means there is no move to settle: nothing changes and nothing is written.
    if (result.panel < 0) return result;
    if (result.openTap) {
        // The finished chain is banked before the new one starts. If open taps open 5 and then 12
        // panels, the second leaves maxChain_ at 5 and chain_ at 12; the 12 counts only at the
        // next open tap. Panels opened by a move that is not an open tap add to the running chain.
        maxChain_ = std::max(maxChain_, chain_);
        chain_ = 0;
    }
    chain_ += static_cast<int>(result.opened.size());
    if (result.flagged) flagUsed_ = true;
    // A chord that opens the last safe panel and then a wrongly flagged mine lost the game:
    // the mine ends it, never both ends at once.
    if (result.mineHit >= 0) {
        result.cleared = false;
        finish(false, result.minesPlaced);
    } else if (result.cleared) {
        finish(true, result.minesPlaced);
    } else {
        keep(result.minesPlaced);
    }
    return result;
}

void StagePlay::finish(bool cleared, bool firstOpenTap) {
    // Set before the records are called, so ended() is already true while they work.
    end_ = cleared ? End::Cleared : End::GameOver;
    EndFacts facts;
    facts.mode = mode_;
    facts.stage = stage_;
    facts.cleared = cleared;
    facts.playTime = playTime();
    facts.maxChain = maxChain_;
    facts.flagUsed = flagUsed_;
    facts.firstOpenTap = firstOpenTap;
    award_ = records().recordEnd(facts);
    buildPopups();
}

void StagePlay::keep(bool firstOpenTap) { records().keep(encodeSavedStage(saved()), firstOpenTap); }

void StagePlay::buildPopups() {
    popups_.clear();
    // The achievements this game unlocked, by rising id; then the points it earned; then each
    // title it rose to.
    for (size_t id = 0; id < award_.achievementResults.size(); ++id) {
        if (award_.achievementResults[id] != kAchievementUnlocked) continue;
        // A result without a matching entry still gets a popup, with empty text and 0 points.
        const AchievementLine line = id < award_.achievements.size() ? award_.achievements[id] : AchievementLine{};
        popups_.push_back({ResultPopupKind::Achievement, line.text, line.points, 0});
    }
    popups_.push_back({ResultPopupKind::PointsSummary, award_.pointsSummaryText, 0, award_.pointsEarned});
    // The smaller number keeps the index inside titleTexts; a negative titlesGained skips the
    // loop.
    const int titles = std::min(award_.titlesGained, static_cast<int>(award_.titleTexts.size()));
    for (int k = 0; k < titles; ++k)
        popups_.push_back({ResultPopupKind::Title, award_.titleTexts[static_cast<size_t>(k)], 0, 0});
}

SavedStage StagePlay::saved() const {
    SavedStage s;
    s.mode = mode_;
    s.stage = stage_;
    s.grid = board_.grid();
    s.mineCount = board_.mineCount();
    s.started = board_.started();
    s.flagMode = flagMode_;
    // Rounded to the nearest millisecond: 1.2346 s is saved as 1235.
    s.playMillis = std::llround(clock_ * 1000.0);
    s.chain = chain_;
    s.maxChain = maxChain_;
    s.flagUsed = flagUsed_;
    s.openTaps = board_.openTaps();
    s.cells.resize(static_cast<size_t>(board_.size()));
    for (int i = 0; i < board_.size(); ++i) {
        uint8_t c = 0;
        // Mines are left out before the start, because the decoder refuses a fresh stage that has
        // any.
        if (board_.started() && board_.isMine(i)) c |= kCellMine;
        if (board_.isOpened(i)) c |= kCellOpened;
        if (board_.isFlagged(i)) c |= kCellFlagged;
        s.cells[static_cast<size_t>(i)] = c;
    }
    return s;
}

}  // namespace board
