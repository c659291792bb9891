#include "hosts/mine/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace minehost {
namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace

int runCommand(const ScriptCommand& c, ScriptTarget& target, std::string& error, bool& quit) {
    using Kind = ScriptCommand::Kind;
    quit = false;
    switch (c.kind) {
        case Kind::Wait: {
            long frames = std::lround(c.seconds * kFramesPerSecond);
            for (long i = 0; i < frames; ++i) target.runFrame();
            break;
        }
        case Kind::Frames:
            for (long i = 0; i < c.frames; ++i) target.runFrame();
            break;
        case Kind::Tap:
            target.touchDown({c.x, c.y});
            target.touchUp({c.x, c.y});
            break;
        case Kind::Down: target.touchDown({c.x, c.y}); break;
        case Kind::Move: target.touchMove({c.x, c.y}); break;
        case Kind::Up: target.touchUp({c.x, c.y}); break;
        case Kind::Dump:
            if (!writeFile(c.file, dumpRunningScene(target.dumpExtras()))) {
                error = "cannot write " + c.file;
                return 1;
            }
            break;
        case Kind::Screenshot:
            if (!target.screenshot(c.file)) {
                error = "cannot write the screenshot " + c.file;
                return 1;
            }
            break;
        case Kind::Host:
            // An answer the host does not give is a bad line, like one that cannot be read.
            if (!target.overrideHostAnswer(c.name, c.value)) {
                error = "cannot override the host answer '" + c.name + "'";
                return 2;
            }
            break;
        case Kind::Background: target.background(); break;
        case Kind::Foreground: target.foreground(); break;
        case Kind::SurfaceLost: target.surfaceLost(); break;
        case Kind::Quit: quit = true; break;
    }
    return 0;
}

int runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target) {
    for (const auto& c : commands) {
        std::string error;
        bool quit = false;
        if (int status = runCommand(c, target, error, quit); status != 0) {
            std::fprintf(stderr, "mine: script line %d: %s\n", c.line, error.c_str());
            return status;
        }
        if (quit) return 0;
    }
    return 0;
}

}  // namespace minehost
