// The headless host's script language: one command a line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | alt-tap X Y | down X Y | move X Y | up X Y | dump FILE
//   screenshot FILE
//   host NAME VALUE | clock SECONDS | background | foreground | surface-lost | quit
//   finger N | button left|right|middle | back | key NAME | window-key NAME | wheel X Y DX DY
// Coordinates are design units (810 x 1438, origin bottom left). `finger N` chooses the finger
// (touch id 0 to 9; 0 until a script chooses) that the following tap/down/move/up lines play, so
// a script can hold one finger down while another taps. `button NAME` chooses the mouse button
// the following tap and down lines press (left until a script chooses): the right button's touch
// flags or chords and shows what it will act on while held, the middle one chords. `key NAME`
// presses a key as a keyboard sends it: up, down, left, right, tab, shift-tab, enter, space, f, d.
// `window-key NAME` presses and releases a key of the window's keyboard by SDL's key name ("M",
// "F11", "Escape"): the window's own keys; the headless host has no keyboard.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace minehost {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, AltTap, Down, Move, Up, Dump, Screenshot, Host, Clock, Background, Foreground, SurfaceLost, Quit, Finger, Back, Wheel, Button, Key, WindowKey };
    Kind kind;
    int line = 0;         // 1-based line number in the script
    double seconds = 0;   // wait, clock
    long frames = 0;      // frames
    float x = 0, y = 0;   // tap/alt-tap/down/move/up, wheel: where
    float dx = 0, dy = 0; // wheel: how far a finger dragging there would move
    int finger = 0;       // finger
    int button = 0;       // button: the touch kind (0 left, 1 right, 2 middle; ember::TouchKind)
    int key = 0;          // key: its code (engine/scene/Keys.h)
    std::string file;     // dump/screenshot
    std::string name;     // host; window-key: the key's SDL name
    std::string value;    // host
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;    // empty when the whole script was read; else "line N: ..." naming the line
};

ScriptParseResult parseScript(const std::string& text);

// The line as one line of text for a message: a backslash, line feed and carriage return are
// written as \\, \n and \r, other control bytes as \xHH.
std::string escapedLine(const std::string& line);

// Reads one line (its number given for messages). Returns false with `error` set ("line N: ...")
// when the line cannot be read; true otherwise, with `cmd` filled when the line holds a command
// (`hasCommand`), and not when it is blank or only a comment.
bool parseScriptLine(std::string line, int number, ScriptCommand& cmd, bool& hasCommand, std::string& error);

}  // namespace minehost
