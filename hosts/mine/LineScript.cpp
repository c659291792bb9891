#include "hosts/mine/LineScript.h"

#include <cstdio>
#include <string>

#include "engine/scene/Director.h"
#include "hosts/mine/Script.h"
#include "hosts/mine/ScriptRunner.h"

namespace minehost {
namespace {

// One line without its newline; false at the end of the input. `tooLong` tells that bytes past
// the limit were skipped.
bool readLine(std::FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int ch = 0;
    bool any = false;
    while ((ch = std::fgetc(in)) != EOF) {
        any = true;
        if (ch == '\n') return true;
        if (line.size() < kMaxScriptLineBytes) line.push_back(static_cast<char>(ch));
        else tooLong = true;
    }
    return any;
}

// Why a line that was read could not be run; the host's standard error has the same in its words.
std::string failure(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Dump: return "cannot write " + c.file;
        case Kind::Screenshot: return "cannot write the screenshot " + c.file;
        case Kind::Host: return "cannot override the host answer '" + c.name + "'";
        case Kind::Clock: return kClockNeedsSimClock;
        case Kind::WindowKey: return kKeyNeedsWindow;
        default: return "the line could not be run (see the standard error)";
    }
}

// False when the answer cannot be written: the reader has gone (its end of the pipe closed).
bool answer(std::FILE* out, const std::string& text) {
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    return std::fflush(out) == 0 && !std::ferror(out);
}

// The reader of the answers went away: the run ends as at the end of the input (what the game
// kept is saved as the host ends), with one line to say so.
int readerGone(int status) {
    std::fprintf(stderr, "mine: the reader of the answers has gone; the run ends as at the end of its input\n");
    return status;
}

}  // namespace

int runScriptLines(std::FILE* in, std::FILE* out, ScriptTarget& target) {
    int status = 0;
    std::string line;
    bool tooLong = false;
    for (int number = 1; readLine(in, line, tooLong); ++number) {
        if (tooLong) {
            status = 1;
            if (!answer(out, "error line " + std::to_string(number) + ": longer than " +
                                 std::to_string(kMaxScriptLineBytes) + " bytes"))
                return readerGone(status);
            continue;
        }
        ScriptCommand command{};
        bool hasCommand = false;
        std::string error;
        if (!parseScriptLine(line, number, command, hasCommand, error)) {
            status = 1;
            if (!answer(out, "error " + error)) return readerGone(status);
            continue;
        }
        if (hasCommand && runScript({command}, target) != 0) {
            status = 1;
            if (!answer(out, "error line " + std::to_string(number) + ": " + failure(command))) return readerGone(status);
            continue;
        }
        // runScript says it itself when the host has seen the end by the time the line has run.
        const bool endSaid = hasCommand && target.ended();
        if (!answer(out, "ok")) return readerGone(status);
        if (hasCommand && command.kind == ScriptCommand::Kind::Quit) break;
        if (target.ended() || ember::Director::shared().isEnded()) {
            if (!endSaid) std::fprintf(stderr, "%s\n", kEndedLine);
            break;
        }
    }
    return status;
}

}  // namespace minehost
