/*
 * Turns script text into ScriptCommand values, at most one a line, without running them.
 * parseScriptLine() cuts the comment, refuses control bytes and splits the rest into words;
 * parseLine() then picks the verb, checks the word count and fills the command. parseScript() does
 * this for a whole text and gives either the full list or an error with no commands. Inside, an
 * error is a text that is empty on success, and parseScriptLine() puts the line number in front of
 * it.
 */
#include "hosts/mine/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/scene/Keys.h"

namespace minehost {
namespace {

using Kind = ScriptCommand::Kind;

// One line plays at most an hour of game time, so a typing slip cannot keep a run busy for days.
constexpr double kMaxWaitSeconds = 3600;
// An hour at 60 frames a second: 60 * 3600 = 216000.
constexpr double kMaxFrames = 216000;
// Touch ids a script plays, as a phone numbers the fingers down at once.
constexpr double kMaxFinger = 9;
// The game's wall clock moves on by at most a year a line.
constexpr double kMaxClockSeconds = 31622400;

// The whole word must be one finite number. strtod stops at the first character it cannot read, so
// "12s" fails on *end; "1e400" fails on errno, and "inf" and "nan", which strtod accepts, fail on
// isfinite. out may be written even when the result is false, so use it only after true.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Splits at any white space, which also drops the '\r' of a Windows line end. There is no quoting:
// a file name with a space in it becomes two words and fails the count in parseLine().
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& cmd) {
    // w must hold at least one word; parseScriptLine() returns before this call when the line is
    // blank.
    const std::string& verb = w[0];
    // n counts the words after the verb: "tap 10 20" has n = 2 and needs a size of 3. Surplus
    // words fail just as missing ones do.
    auto want = [&](size_t n, const char* usage) -> std::string {
        return w.size() == n + 1 ? "" : std::string("expected '") + usage + "'";
    };
    if (verb == "wait") {
        if (auto e = want(1, "wait SECONDS"); !e.empty()) return e;
        if (!parseNumber(w[1], cmd.seconds) || cmd.seconds < 0 || cmd.seconds > kMaxWaitSeconds)
            return "wait takes seconds from 0 to 3600";
        cmd.kind = Kind::Wait;
    } else if (verb == "frames") {
        if (auto e = want(1, "frames N"); !e.empty()) return e;
        double n;
        // The range is tested before the cast below, since converting a double that does not fit a
        // long is undefined. The floor test refuses fractions such as 2.5.
        if (!parseNumber(w[1], n) || n < 0 || n > kMaxFrames || n != std::floor(n))
            return "frames takes a whole number from 0 to 216000";
        cmd.kind = Kind::Frames;
        cmd.frames = static_cast<long>(n);
    } else if (verb == "tap" || verb == "alt-tap" || verb == "down" || verb == "move" || verb == "up") {
        if (auto e = want(2, (verb + " X Y").c_str()); !e.empty()) return e;
        double x, y;
        // Negative numbers pass, down to -1000000, so a touch may lie outside the design area.
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return verb + " takes two numbers (design units)";
        // The last arm needs no test: the condition above leaves only "up".
        cmd.kind = verb == "tap" ? Kind::Tap : verb == "alt-tap" ? Kind::AltTap : verb == "down" ? Kind::Down
                 : verb == "move" ? Kind::Move : Kind::Up;
        cmd.x = static_cast<float>(x);
        cmd.y = static_cast<float>(y);
    } else if (verb == "finger") {
        if (auto e = want(1, "finger N"); !e.empty()) return e;
        double n;
        if (!parseNumber(w[1], n) || n < 0 || n > kMaxFinger || n != std::floor(n))
            return "finger takes a whole number from 0 to 9";
        cmd.kind = Kind::Finger;
        cmd.finger = static_cast<int>(n);
    } else if (verb == "button") {
        if (auto e = want(1, "button left|right|middle"); !e.empty()) return e;
        static constexpr const char* kButtons[] = {"left", "right", "middle"};  // in TouchKind order
        cmd.kind = Kind::Button;
        // -1 means no match. The index found is itself the value handed on, "middle" giving 2, so
        // reordering kButtons would change what a script's buttons do.
        cmd.button = -1;
        for (int b = 0; b < 3; ++b)
            if (w[1] == kButtons[b]) cmd.button = b;
        if (cmd.button < 0) return "button takes left, right or middle";
    } else if (verb == "key") {
        if (auto e = want(1, "key NAME"); !e.empty()) return e;
        struct Name {
            const char* name;
            ember::Key key;
        };
        static constexpr Name kKeys[] = {{"up", ember::Key::Up},         {"down", ember::Key::Down},
                                         {"left", ember::Key::Left},     {"right", ember::Key::Right},
                                         {"tab", ember::Key::Next},      {"shift-tab", ember::Key::Previous},
                                         {"enter", ember::Key::Select},  {"space", ember::Key::Select},
                                         {"f", ember::Key::Flag},        {"d", ember::Key::Chord}};
        cmd.kind = Kind::Key;
        // 0 means no match, so a key whose code is 0 could not be added to kKeys.
        cmd.key = 0;
        for (const Name& k : kKeys)
            if (w[1] == k.name) cmd.key = static_cast<int>(k.key);
        if (cmd.key == 0) return "key takes up, down, left, right, tab, shift-tab, enter, space, f or d";
    } else if (verb == "wheel") {
        if (auto e = want(4, "wheel X Y DX DY"); !e.empty()) return e;
        double v[4];
        // w[0] is the verb, so value i stands in word i + 1.
        for (int i = 0; i < 4; ++i)
            if (!parseNumber(w[static_cast<size_t>(i) + 1], v[i]) || std::fabs(v[i]) > 1e6)
                return "wheel takes four numbers (design units)";
        cmd.kind = Kind::Wheel;
        cmd.x = static_cast<float>(v[0]);
        cmd.y = static_cast<float>(v[1]);
        cmd.dx = static_cast<float>(v[2]);
        cmd.dy = static_cast<float>(v[3]);
    } else if (verb == "window-key") {
        if (auto e = want(1, "window-key NAME"); !e.empty()) return e;
        cmd.kind = Kind::WindowKey;
        // Any word is accepted here, as are the name and value of "host" below, so an unknown one
        // gives no parse error.
        cmd.name = w[1];
    } else if (verb == "back") {
        if (auto e = want(0, "back"); !e.empty()) return e;
        cmd.kind = Kind::Back;
    } else if (verb == "dump" || verb == "screenshot") {
        if (auto e = want(1, (verb + " FILE").c_str()); !e.empty()) return e;
        cmd.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
        cmd.file = w[1];
    } else if (verb == "clock") {
        if (auto e = want(1, "clock SECONDS"); !e.empty()) return e;
        if (!parseNumber(w[1], cmd.seconds) || cmd.seconds < 0 || cmd.seconds > kMaxClockSeconds)
            return "clock takes seconds from 0 to 31622400";
        cmd.kind = Kind::Clock;
    } else if (verb == "host") {
        if (auto e = want(2, "host NAME VALUE"); !e.empty()) return e;
        cmd.kind = Kind::Host;
        cmd.name = w[1];
        cmd.value = w[2];
    } else if (verb == "background" || verb == "foreground" || verb == "surface-lost" || verb == "quit") {
        if (auto e = want(0, verb.c_str()); !e.empty()) return e;
        cmd.kind = verb == "background" ? Kind::Background
                 : verb == "foreground" ? Kind::Foreground
                 : verb == "surface-lost" ? Kind::SurfaceLost : Kind::Quit;
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}

}  // namespace

// Makes text fit on one line of output and keeps it unambiguous: a real newline becomes \n, while
// a typed backslash and n become \\n. Bytes from 0x80 up pass unchanged, so UTF-8 stays readable.
std::string escapedLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    // Where plain char is signed, bytes from 0x80 up would be negative and fall into the "below
    // 0x20" case.
    for (unsigned char ch : line) {
        if (ch == '\\') out += "\\\\";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (ch == '\t') out += '\t';  // one line still
        else if (ch < 0x20 || ch == 0x7f) {
            // Backslash, x, two hex digits and the closing zero make five; byte 0x01 gives \x01.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            out += hex;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// There are three outcomes: false with error set, true with hasCommand false for a blank or
// comment line (cmd is then untouched), and true with cmd filled. After false, cmd may be partly
// filled and must not be played.
bool parseScriptLine(std::string line, int number, ScriptCommand& cmd, bool& hasCommand, std::string& error) {
    hasCommand = false;
    // The cut comes before the control byte check, so such bytes in a comment do no harm. A '#'
    // counts even inside a word: "dump a#1.json" names the file "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Control bytes (a NUL inside a number, say) would let the parser read what is not there.
    for (unsigned char ch : line)
        if (ch < 0x20 && ch != '\t' && ch != '\r') {
            error = "line " + std::to_string(number) + ": control character in the line";
            return false;
        }
    auto w = words(line);
    if (w.empty()) return true;
    // A caller may pass the same command for line after line; without the reset, fields this verb
    // does not set would keep their old values.
    cmd = ScriptCommand{};
    cmd.line = number;
    if (std::string why = parseLine(w, cmd); !why.empty()) {
        error = "line " + std::to_string(number) + ": " + why + ": " + escapedLine(line);
        return false;
    }
    hasCommand = true;
    return true;
}

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        ScriptCommand cmd{};
        bool hasCommand = false;
        if (!parseScriptLine(line, number, cmd, hasCommand, result.error)) {
            // Drops the commands read before the bad line, so the start of a broken script is not
            // handed on.
            result.commands.clear();
            return result;
        }
        if (hasCommand) result.commands.push_back(cmd);
    }
    return result;
}

}  // namespace minehost
