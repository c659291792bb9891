// Per-mode lifetime statistics: plays, clears, best time, streaks and the next stage.
// Every value lives in the key-value store under "<family>_<MODE>"; mode 1 EASY, 2 NORMAL,
// 3 HARD and any other value CRAZY. Every write is flushed at once. The play screen's static
// accessors forward here with the game manager's current mode.
#pragma once
#include <string>

namespace stats {

// The key suffix of a mode: "EASY", "NORMAL", "HARD", or "CRAZY" for any other value.
const char* modeSuffix(int mode);
// family + "_" + suffix, e.g. statKey("KEY_PLAY_COUNT", 2) == "KEY_PLAY_COUNT_NORMAL".
std::string statKey(const char* family, int mode);

int getPlayCount(int mode);            // default 0
void setPlayCount(int mode);           // + 1 (called at the first open tap)
int getClearCount(int mode);           // default 0
void setClearCount(int mode);          // + 1
int getBestTime(int mode);             // whole seconds, -1 = no clear yet
void setBestTime(int mode, int seconds);  // kept only when none is stored or strictly faster
int getVictoryCount(int mode);         // current winning streak
int getDefeatCount(int mode);          // current losing streak
int getVictorySave(int mode);          // longest winning streak
void setVictorySave(int mode, int value);
int getDefeatSave(int mode);           // longest losing streak
void setDefeatSave(int mode, int value);
// A game's result as setVictoryDefeatCount takes it.
enum GameResult : int { kResultDefeat = 0, kResultClear = 1 };
// kResultClear, anything else a defeat; updates both streaks and the longest ones.
void setVictoryDefeatCount(int mode, int result);
int getStage(int mode);                // next stage to play (1 .. the mode's stages), default 1
void setStage(int mode, int stage);

// Whole seconds of play time (truncated toward zero; negative or not-a-number gives 0).
int wholeSeconds(float playTime);

// The three moments of a game, each in the order the records must be written:
// a clear (next stage, clear count, best time, streaks) and a game over (streaks, stage 1).
// The stage after a clear is the next one, and 1 again after the mode's last (or after a damaged
// stored number, so such a value heals on the next clear).
// Each reaches the store all or nothing (one batch; inside a caller's batch it joins that one).
void recordClear(int mode, int clearedStage, float playTime);
void recordGameOver(int mode);

}  // namespace stats
