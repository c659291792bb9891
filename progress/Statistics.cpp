#include "progress/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "rules/Modes.h"

namespace stats {
namespace {

int read(const char* family, int mode, int def) {
    return ember::KeyValueStore::shared().getIntegerForKey(statKey(family, mode), def);
}

// Counts and streaks are never negative; a damaged stored value reads as 0.
int readCount(const char* family, int mode) { return std::max(0, read(family, mode, 0)); }

void write(const char* family, int mode, int value) {
    auto& store = ember::KeyValueStore::shared();
    store.setIntegerForKey(statKey(family, mode), value);
    store.flush();
}

// Counters never wrap into negative numbers, however long the game is played.
int plusOne(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }

void increment(const char* family, int mode) { write(family, mode, plusOne(readCount(family, mode))); }

}  // namespace

const char* modeSuffix(int mode) { return modes::of(mode).keySuffix; }

std::string statKey(const char* family, int mode) { return std::string(family) + "_" + modeSuffix(mode); }

int getPlayCount(int mode) { return readCount("KEY_PLAY_COUNT", mode); }
void setPlayCount(int mode) { increment("KEY_PLAY_COUNT", mode); }
int getClearCount(int mode) { return readCount("KEY_CLEAR_COUNT", mode); }
void setClearCount(int mode) { increment("KEY_CLEAR_COUNT", mode); }
// -1 is no time yet; a damaged negative time reads as none, so the next clear sets a real one.
int getBestTime(int mode) { return std::max(-1, read("KEY_BEST_TIME", mode, -1)); }

void setBestTime(int mode, int seconds) {
    const int best = getBestTime(mode);
    auto& store = ember::KeyValueStore::shared();
    if (best < 0 || seconds < best) store.setIntegerForKey(statKey("KEY_BEST_TIME", mode), seconds);
    store.flush();
}

int getVictoryCount(int mode) { return readCount("KEY_VICTORY_COUNT", mode); }
int getDefeatCount(int mode) { return readCount("KEY_DEFEAT_COUNT", mode); }
// "VICTIRY" is the key's spelling in every saved game; it must stay as it is.
int getVictorySave(int mode) { return readCount("KEY_VICTIRY_SAVE", mode); }
void setVictorySave(int mode, int value) { write("KEY_VICTIRY_SAVE", mode, value); }
int getDefeatSave(int mode) { return readCount("KEY_DEFEAT_SAVE", mode); }
void setDefeatSave(int mode, int value) { write("KEY_DEFEAT_SAVE", mode, value); }

void setVictoryDefeatCount(int mode, int result) {
    // Both current streaks are read before anything is written.
    const int wins = getVictoryCount(mode);
    const int losses = getDefeatCount(mode);
    auto& store = ember::KeyValueStore::shared();
    ember::KeyValueStore::Batch together;  // never one streak running beside the other
    if (result == kResultClear) {
        store.setIntegerForKey(statKey("KEY_VICTORY_COUNT", mode), plusOne(wins));
        if (wins >= getVictorySave(mode)) setVictorySave(mode, plusOne(wins));
        if (losses > getDefeatSave(mode)) setDefeatSave(mode, losses);
        store.setIntegerForKey(statKey("KEY_DEFEAT_COUNT", mode), 0);
    } else {
        store.setIntegerForKey(statKey("KEY_DEFEAT_COUNT", mode), plusOne(losses));
        if (wins > getVictorySave(mode)) setVictorySave(mode, wins);
        if (losses >= getDefeatSave(mode)) setDefeatSave(mode, plusOne(losses));
        store.setIntegerForKey(statKey("KEY_VICTORY_COUNT", mode), 0);
    }
    store.flush();
}

// A stored number outside the mode's stages starts the mode from stage 1.
int getStage(int mode) { return modes::stageOrFirst(mode, read("KEY_CLEAR_STAGE", mode, 1)); }
void setStage(int mode, int stage) { write("KEY_CLEAR_STAGE", mode, stage); }

int wholeSeconds(float playTime) {
    if (!(playTime > 0.f)) return 0;
    if (playTime >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(playTime);  // truncation toward zero
}

// Each sequence is one batch of the store: a process killed in the middle of it leaves the
// records of before the game, never half of them (a stage advanced without its clear, say).
void recordClear(int mode, int clearedStage, float playTime) {
    ember::KeyValueStore::Batch together;
    setStage(mode, modes::stageAfterClear(mode, clearedStage));
    setClearCount(mode);
    setBestTime(mode, wholeSeconds(playTime));
    setVictoryDefeatCount(mode, kResultClear);
}

void recordGameOver(int mode) {
    ember::KeyValueStore::Batch together;
    setVictoryDefeatCount(mode, kResultDefeat);
    setStage(mode, 1);
}

}  // namespace stats
