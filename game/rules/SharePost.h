// The post that goes out with the screenshot of a cleared stage: the mode, the clear time, an
// invitation, the hashtag and the link to the game's page, in Japanese or English.
#pragma once
#include <string>

namespace share {

// "EASY", "NORMAL", "HARD", or "CRAZY" for mode 4 (and any other value).
const char* modeWord(int mode);
// The clear time of whole seconds: Japanese "2分5秒" / "59秒", otherwise "2min5s" / "59s".
std::string clearTime(float playTime, bool japanese);
// The whole post; the only line feed is the one before the link.
std::string composePost(int mode, float playTime, bool japanese, const std::string& link);

}  // namespace share
