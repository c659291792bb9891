// The post that goes out with the screenshot of a cleared stage: the mode, the clear time, an
// invitation, the hashtag and the link to the game's page, in Japanese or English.
#pragma once
#include <string>

namespace share {

// The clear time in whole seconds: Japanese "2分5秒" / "59秒", otherwise "2min5s" / "59s".
std::string clearTime(int seconds, bool japanese);
// The whole post; the only line feed is the one before the link.
std::string composePost(int mode, int seconds, bool japanese, const std::string& link);

}  // namespace share
