/*
 * Turns a message box's title and text into a HostAction, prints one line describing it and, for a
 * share, puts the post on the clipboard. actOnMessage runs these steps in order; parsing and
 * describing are pure functions of their input, so they work without a window or SDL.
 */
#include "hosts/mine/hostcalls/CommandMessages.h"

#include <SDL.h>

#include <cstdio>

#include "platform/InterfaceJNI.h"

namespace minehost {

namespace {
bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so a long text is not
    // scanned.
    return s.rfind(prefix, 0) == 0;
}

// One output line whatever the text holds: line feeds, carriage returns and backslashes are
// written as \n, \r and \\ (so a reader can undo it), other control bytes as '?'.
std::string printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the u < 0x20
        // test, turning into '?'.
        auto u = static_cast<unsigned char>(c);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if ((u < 0x20 && c != '\t') || u == 0x7f) out += '?';
        else out += c;
    }
    return out;
}
}  // namespace

HostAction parseMessage(const std::string& title, const std::string& text) {
    if (title != InterfaceJNI::kCommandTitle) return {HostAction::Kind::Message, text};
    if (startsWith(text, InterfaceJNI::kReviewVerb))
        return {HostAction::Kind::Review, text.substr(std::char_traits<char>::length(InterfaceJNI::kReviewVerb))};
    if (startsWith(text, InterfaceJNI::kTweetImageVerb))
        return {HostAction::Kind::Share, text.substr(std::char_traits<char>::length(InterfaceJNI::kTweetImageVerb))};
    // The whole text is kept, verb included, so the printed line shows what was asked for.
    return {HostAction::Kind::UnknownCommand, text};
}

std::string describe(const HostAction& a, const std::string& title) {
    switch (a.kind) {
        case HostAction::Kind::Review: return "host: open the store page " + printable(a.argument);
        case HostAction::Kind::Share: return "host: share post: " + printable(a.argument);
        case HostAction::Kind::UnknownCommand: return "host: unknown command ignored: " + printable(a.argument);
        case HostAction::Kind::Message: break;
    }
    return "host: message [" + printable(title) + "] " + printable(a.argument);
}

std::string clipboardPost(const std::string& shareArgument) {
    // With no '@', find gives npos and the whole argument is kept; "won@/a.png" gives "won".
    return shareArgument.substr(0, shareArgument.find('@'));
}

void actOnMessage(const std::string& title, const std::string& text) {
    HostAction a = parseMessage(title, text);
    std::printf("%s\n", describe(a, title).c_str());
    std::fflush(stdout);
    // SDL's clipboard belongs to its video subsystem, so a run without a window only prints.
    if (a.kind == HostAction::Kind::Share && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(clipboardPost(a.argument).c_str()) != 0)
            std::printf("host: the post could not be copied to the clipboard: %s\n", SDL_GetError());
    }
}

}  // namespace minehost
