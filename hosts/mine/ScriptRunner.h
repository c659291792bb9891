// Runs a parsed script against a host: frames, touches, dumps, screenshots and host events.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/mine/SceneDump.h"
#include "hosts/mine/Script.h"

namespace minehost {

// What a script drives; the headless host and the window both implement it.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void runFrame() = 0;  // one frame (1/60 s of game time)
    virtual void touchDown(ember::Vec2 designPoint) = 0;
    virtual void touchMove(ember::Vec2 designPoint) = 0;
    virtual void touchUp(ember::Vec2 designPoint) = 0;
    virtual bool screenshot(const std::string& path) = 0;
    virtual void surfaceLost() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // False when NAME is not an answer the host gives.
    virtual bool overrideHostAnswer(const std::string& name, const std::string& value) = 0;
    virtual DumpExtras dumpExtras() = 0;
};

constexpr double kFramesPerSecond = 60.0;

// Runs every command in order; returns the exit status: 0; 1 when a dump or screenshot could not
// be written; 2 when a host answer cannot be overridden (a bad line). Messages go to stderr.
int runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target);

}  // namespace minehost
