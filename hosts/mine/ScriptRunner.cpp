/*
 * Plays a parsed script against a ScriptTarget, one command after another, and turns the outcome
 * into an exit status. Game time passes only through the wait and frames commands, which call
 * runFrame; the other commands act on the target between frames. The first command that fails
 * stops the run with a message naming its script line. The target is asked whether the game has
 * ended before each command, before each frame and once after the last command.
 */
#include "hosts/mine/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace minehost {
namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Flushing first brings out errors of buffered writes; a file that failed to open also yields
    // false here.
    return static_cast<bool>(out.flush());
}

// Status 1 is for output that could not be written; callers pass 2 for a line the host cannot
// carry out.
int fail(const ScriptCommand& c, const std::string& what, int status = 1) {
    std::fprintf(stderr, "mine: script line %d: %s\n", c.line, what.c_str());
    return status;
}

int endedRun() {
    std::fprintf(stderr, "%s\n", kEndedLine);
    return 0;
}

}  // namespace

int runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target) {
    using Kind = ScriptCommand::Kind;
    for (const auto& c : commands) {
        if (target.ended()) return endedRun();
        switch (c.kind) {
            case Kind::Wait: {
                // Rounds to the nearest whole frame: 0.51 s is 30.6, so 31 frames, while 0.005 s
                // is 0.3 and runs none.
                long frames = std::lround(c.seconds * kFramesPerSecond);
                for (long i = 0; i < frames && !target.ended(); ++i) target.runFrame();
                break;
            }
            case Kind::Frames:
                for (long i = 0; i < c.frames && !target.ended(); ++i) target.runFrame();
                break;
            case Kind::Tap:
                // No frame runs between press and release, unlike separate down and up lines with
                // a wait between them.
                target.touchDown({c.x, c.y});
                target.touchUp({c.x, c.y});
                break;
            case Kind::AltTap: target.altTap({c.x, c.y}); break;
            case Kind::Down: target.touchDown({c.x, c.y}); break;
            case Kind::Move: target.touchMove({c.x, c.y}); break;
            case Kind::Up: target.touchUp({c.x, c.y}); break;
            case Kind::Finger: target.chooseFinger(c.finger); break;
            case Kind::Button: target.chooseButton(c.button); break;
            case Kind::Back: target.keyBack(); break;
            case Kind::Key: target.keyDown(c.key); break;
            case Kind::Wheel: target.scrollWheel({c.x, c.y}, {c.dx, c.dy}); break;
            case Kind::WindowKey:
                if (!target.pressKey(c.name)) return fail(c, kKeyNeedsWindow, 2);
                break;
            case Kind::Dump:
                if (!writeFile(c.file, dumpRunningScene(target.dumpExtras())))
                    return fail(c, "cannot write " + c.file);
                break;
            case Kind::Screenshot:
                if (!target.screenshot(c.file)) return fail(c, "cannot write the screenshot " + c.file);
                break;
            case Kind::Host:
                // An answer the host does not give is a bad line, like one that cannot be read.
                if (!target.overrideHostAnswer(c.name, c.value))
                    return fail(c, "cannot override the host answer '" + c.name + "'", 2);
                break;
            case Kind::Clock:
                if (!target.advanceClock(c.seconds))
                    return fail(c, kClockNeedsSimClock, 2);
                break;
            case Kind::Background: target.background(); break;
            case Kind::Foreground: target.foreground(); break;
            case Kind::SurfaceLost: target.surfaceLost(); break;
            // Leaves the remaining commands unplayed and prints no ended line.
            case Kind::Quit: return 0;
        }
    }
    // The last command may itself have ended the game, which the check at the loop's top would
    // miss.
    return target.ended() ? endedRun() : 0;
}

}  // namespace minehost
