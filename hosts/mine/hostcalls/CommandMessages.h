// What the desktop host does with a message box: a "command" message ("review@<link>",
// "tweetimg@<post>") is a request and shows no dialog; anything else is shown as a message.
// Everything is printed to standard output; the post is also copied to the clipboard when a
// window exists. Nothing is ever run through a shell.
#pragma once
#include <string>

namespace minehost {

struct HostAction {
    enum class Kind { Review, Share, UnknownCommand, Message };
    Kind kind;
    std::string argument;  // the link, the post, the whole command, or the message text
};

HostAction parseMessage(const std::string& title, const std::string& text);
// The printed line: control characters (other than line breaks and tabs) are shown as '?', so
// no message can drive the terminal.
std::string describe(const HostAction& action, const std::string& title);
// What a share puts on the clipboard: the post alone, without the "@" and the picture's path
// that follow it in the command (a post holds no "@" of its own).
std::string clipboardPost(const std::string& shareArgument);
// Prints and, for a share, copies the post to the clipboard.
void actOnMessage(const std::string& title, const std::string& text);

}  // namespace minehost
