/*
 * Writes the text of a share post: composePost joins the mode's name, the time from clearTime and
 * the caller's link.
 */
#include "rules/SharePost.h"

#include <algorithm>
#include <cstdio>

#include "rules/PopupTexts.h"

namespace share {

std::string clearTime(int seconds, bool japanese) {
    // A negative time counts as 0 and reads "0s".
    const int t = std::max(0, seconds);
    const int minutes = t / 60, rest = t % 60;
    char text[64];
    // Minutes appear only from 60 seconds on, so 60 reads "1min0s".
    if (minutes > 0)
        std::snprintf(text, sizeof text, japanese ? "%d分%d秒" : "%dmin%ds", minutes, rest);
    else
        std::snprintf(text, sizeof text, japanese ? "%d秒" : "%ds", rest);
    return text;
}

std::string composePost(int mode, int seconds, bool japanese, const std::string& link) {
    const std::string m = popuptext::modeName(mode), t = clearTime(seconds, japanese);
    if (japanese) return "人気パズル「 #マインスイーパー 」" + m + "モードを" + t + "でクリア！挑戦してみる？\n" + link;
    return "Clear in " + t + "! \" #Minesweeper \" the " + m + " mode! Try to challenge?\n" + link;
}

}  // namespace share
