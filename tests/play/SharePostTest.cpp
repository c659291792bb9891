// The post that goes out with a cleared stage's picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/SharePost.h"

namespace {

struct PostCase {
    int mode;
    int seconds;  // the play time, already whole seconds (59.6 s is 59)
    bool japanese;
    const char* post;
};

const char* const kLink = "https://example.com/game/";

}  // namespace

TEST(SharePost, TimeModeAndLanguage) {
    const PostCase cases[] = {
        {1, 59, false, "Clear in 59s! \" #Minesweeper \" the EASY mode! Try to challenge?\nhttps://example.com/game/"},
        {1, 59, true, "人気パズル「 #マインスイーパー 」EASYモードを59秒でクリア！挑戦してみる？\nhttps://example.com/game/"},
        {2, 125, false, "Clear in 2min5s! \" #Minesweeper \" the NORMAL mode! Try to challenge?\nhttps://example.com/game/"},
        {3, 125, true, "人気パズル「 #マインスイーパー 」HARDモードを2分5秒でクリア！挑戦してみる？\nhttps://example.com/game/"},
        {4, 3, false, "Clear in 3s! \" #Minesweeper \" the CRAZY mode! Try to challenge?\nhttps://example.com/game/"},
        {4, 3, true, "人気パズル「 #マインスイーパー 」CRAZYモードを3秒でクリア！挑戦してみる？\nhttps://example.com/game/"},
        // A minute exactly has its minutes and 0 seconds.
        {1, 60, false, "Clear in 1min0s! \" #Minesweeper \" the EASY mode! Try to challenge?\nhttps://example.com/game/"},
    };
    for (const PostCase& c : cases) {
        const std::string post = share::composePost(c.mode, c.seconds, c.japanese, kLink);
        EXPECT_EQ(post, c.post);
        // The host splits the command at '@': the post must hold none, and one line feed only.
        EXPECT_EQ(post.find('@'), std::string::npos);
        EXPECT_EQ(std::count(post.begin(), post.end(), '\n'), 1);
    }
}

TEST(SharePost, ClearTimeOfAnySeconds) {
    EXPECT_EQ(share::clearTime(0, false), "0s");
    EXPECT_EQ(share::clearTime(-3, true), "0秒");
    EXPECT_EQ(share::clearTime(6000, false), "100min0s");
    EXPECT_EQ(share::clearTime(2147483647, false), "35791394min7s");
}
