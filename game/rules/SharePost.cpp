/*
 * Builds the share text: composePost() sets the mode word and the clear time into a Japanese or
 * English sentence and puts the link on its own last line.
 */
#include "game/rules/SharePost.h"

#include <cstdio>

#include "progress/Statistics.h"

namespace share {

const char* modeWord(int mode) {
    switch (mode) {
        case 1: return "EASY";
        case 2: return "NORMAL";
        case 3: return "HARD";
        default: return "CRAZY";
    }
}

std::string clearTime(float playTime, bool japanese) {
    const int t = stats::wholeSeconds(playTime);
    const int minutes = t / 60, seconds = t % 60;
    char text[64];
    // A zero minute part is dropped, but zero seconds are kept: 60 gives "1min0s".
    if (minutes > 0)
        std::snprintf(text, sizeof text, japanese ? "%d分%d秒" : "%dmin%ds", minutes, seconds);
    else
        std::snprintf(text, sizeof text, japanese ? "%d秒" : "%ds", seconds);
    return text;
}

std::string composePost(int mode, float playTime, bool japanese, const std::string& link) {
    const std::string m = modeWord(mode), t = clearTime(playTime, japanese);
    // The mode word stays English here too.
    if (japanese) return "人気パズル「 #マインスイーパー 」" + m + "モードを" + t + "でクリア！挑戦してみる？\n" + link;
    return "Clear in " + t + "! \" #Minesweeper \" the " + m + " mode! Try to challenge?\n" + link;
}

}  // namespace share
