#include "hosts/mine/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace minehost {
namespace {

using Kind = ScriptCommand::Kind;

// One line plays at most an hour of game time, so a typing slip cannot keep a run busy for days.
constexpr double kMaxWaitSeconds = 3600;
constexpr double kMaxFrames = 216000;
// The game's wall clock moves on by at most a year a line.
constexpr double kMaxClockSeconds = 31622400;

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& cmd) {
    const std::string& verb = w[0];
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
        if (!parseNumber(w[1], n) || n < 0 || n > kMaxFrames || n != std::floor(n))
            return "frames takes a whole number from 0 to 216000";
        cmd.kind = Kind::Frames;
        cmd.frames = static_cast<long>(n);
    } else if (verb == "tap" || verb == "alt-tap" || verb == "down" || verb == "move" || verb == "up") {
        if (auto e = want(2, (verb + " X Y").c_str()); !e.empty()) return e;
        double x, y;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return verb + " takes two numbers (design units)";
        cmd.kind = verb == "tap" ? Kind::Tap : verb == "alt-tap" ? Kind::AltTap : verb == "down" ? Kind::Down
                 : verb == "move" ? Kind::Move : Kind::Up;
        cmd.x = static_cast<float>(x);
        cmd.y = static_cast<float>(y);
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

bool parseScriptLine(std::string line, int number, ScriptCommand& cmd, bool& hasCommand, std::string& error) {
    hasCommand = false;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Control bytes (a NUL inside a number, say) would let the parser read what is not there.
    for (unsigned char ch : line)
        if (ch < 0x20 && ch != '\t' && ch != '\r') {
            error = "line " + std::to_string(number) + ": control character in the line";
            return false;
        }
    auto w = words(line);
    if (w.empty()) return true;
    cmd = ScriptCommand{};
    cmd.line = number;
    if (std::string why = parseLine(w, cmd); !why.empty()) {
        error = "line " + std::to_string(number) + ": " + why + ": " + line;
        return false;
    }
    hasCommand = true;
    return true;
}

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        ScriptCommand cmd{};
        bool hasCommand = false;
        if (!parseScriptLine(line, number, cmd, hasCommand, result.error)) {
            result.commands.clear();
            return result;
        }
        if (hasCommand) result.commands.push_back(cmd);
    }
    return result;
}

}  // namespace minehost
