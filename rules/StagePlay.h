// One stage as its rules decide it, with no screen: the board, the open/flag toggle, whether the
// stage has started, the play clock, the chain of panels one open tap opened and the longest
// one, whether a flag was used, the end (a clear or a game over) and, at the end, the ordered
// list of result popups built from what the records answered.
//
// Every move (a tap, an alternate tap, the hint's flag, the toggle) returns what it did and
// writes the stage through its StageRecords before it returns: the stage in its saved form
// while it is in play, or the end's records (which drop the saved form) when the move ended it.
// So whatever the player sees of a move is already in the store. An ended stage takes no moves.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/SavedStage.h"
#include "rules/StageRecords.h"

namespace board {

// The popups that follow the end of a stage, in the order they open.
enum class ResultPopupKind {
    Achievement,    // an achievement unlocked by this game: its text and points
    PointsSummary,  // the points this game earned (total)
    Title,          // a title gained: its text
};

struct ResultPopup {
    ResultPopupKind kind = ResultPopupKind::Achievement;
    std::string text;
    int points = 0;
    int total = 0;
};

class StagePlay {
public:
    // Where moves and the end are written; none given: nothing is written.
    void setRecords(StageRecords* records);

    // A fresh stage: every panel closed, the toggle on opening, the clock at zero, shuffled.
    void begin(int mode, int stage, const Grid& grid, int mineCount, const std::function<uint32_t()>& nextRandom);
    // The stage a saved form describes, as it was (a stage not started yet is shuffled anew).
    void resume(const SavedStage& saved, const std::function<uint32_t()>& nextRandom);

    // A tap on a panel with the toggle as it stands.
    TapResult tap(int index);
    // The alternate tap: a flag on a closed panel, the chord on an opened number.
    TapResult altTap(int index);
    // A tap that opens whatever the toggle shows (a keyboard's open key).
    TapResult open(int index);
    // The hint's flag on a hidden, unflagged mine; false (nothing changed) for any other panel.
    bool flagHint(int index);
    // The toggle: taps flag (true) or open (false).
    void setFlagMode(bool flagMode);
    // Game time passing while the screen shows the running clock; only a started stage that
    // has not ended counts it.
    void tick(double seconds);
    // Sets the clock (a test, or a stage resumed at its saved time).
    void setPlayTime(double seconds);
    // Writes the stage as it stands (the application leaves the foreground); nothing once ended.
    void keepNow();

    int mode() const { return mode_; }
    int stage() const { return stage_; }
    const Board& board() const { return board_; }
    bool flagMode() const { return flagMode_; }
    bool started() const { return board_.started(); }
    bool cleared() const { return end_ == End::Cleared; }
    bool gameOver() const { return end_ == End::GameOver; }
    bool ended() const { return end_ != End::None; }
    bool clockRunning() const { return started() && !ended(); }
    // Elapsed play seconds (summed in double: a float sum of 1/60 s steps falls behind).
    double playClock() const { return clock_; }
    float playTime() const { return static_cast<float>(clock_); }
    // Panels opened since the last open tap began, and the most any earlier open tap opened.
    int chain() const { return chain_; }
    int maxChain() const { return maxChain_; }
    bool flagUsed() const { return flagUsed_; }

    // After the end: the records' answer and the popups it leads to, in order (before the end:
    // empty).
    const EndAward& award() const { return award_; }
    const std::vector<ResultPopup>& resultPopups() const { return popups_; }

    // The stage in its saved form.
    SavedStage saved() const;

private:
    enum class End { None, Cleared, GameOver };
    // Chain, end, records: what every tap's answer leads to.
    TapResult settle(TapResult result);
    void finish(bool cleared, bool firstOpenTap);
    void keep(bool firstOpenTap);
    void buildPopups();
    StageRecords& records() const;

    StageRecords* records_ = nullptr;
    int mode_ = 1;
    int stage_ = 1;
    Board board_;
    bool flagMode_ = false;
    double clock_ = 0.0;
    int chain_ = 0;
    int maxChain_ = 0;
    bool flagUsed_ = false;
    End end_ = End::None;
    EndAward award_;
    std::vector<ResultPopup> popups_;
};

}  // namespace board
