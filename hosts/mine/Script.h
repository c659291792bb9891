// The headless host's script language: one command a line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | alt-tap X Y | down X Y | move X Y | up X Y | dump FILE
//   screenshot FILE
//   host NAME VALUE | clock SECONDS | background | foreground | surface-lost | quit
// Coordinates are design units (810 x 1438, origin bottom left).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace minehost {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, AltTap, Down, Move, Up, Dump, Screenshot, Host, Clock, Background, Foreground, SurfaceLost, Quit };
    Kind kind;
    int line = 0;         // 1-based line number in the script
    double seconds = 0;   // wait, clock
    long frames = 0;      // frames
    float x = 0, y = 0;   // tap/alt-tap/down/move/up
    std::string file;     // dump/screenshot
    std::string name;     // host
    std::string value;    // host
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;    // empty when the whole script was read; else "line N: ..." naming the line
};

ScriptParseResult parseScript(const std::string& text);

// Reads one line (its number given for messages). Returns false with `error` set ("line N: ...")
// when the line cannot be read; true otherwise, with `cmd` filled when the line holds a command
// (`hasCommand`), and not when it is blank or only a comment.
bool parseScriptLine(std::string line, int number, ScriptCommand& cmd, bool& hasCommand, std::string& error);

}  // namespace minehost
