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
    // The touch id the following touches play (a script's `finger N`).
    virtual void chooseFinger(int /*id*/) {}
    // The touch kind the following touches begin as (a script's `button NAME`: ember::TouchKind).
    virtual void chooseButton(int /*kind*/) {}
    // The back key.
    virtual void keyBack() = 0;
    // Another key by its code (engine/scene/Keys.h).
    virtual void keyDown(int /*code*/) {}
    // The mouse wheel at a point; the content there moves by delta as a dragging finger would
    // move it (design units, y up).
    virtual void scrollWheel(ember::Vec2 designPoint, ember::Vec2 delta) = 0;
    // The alternate tap (a right click) at the point.
    virtual void altTap(ember::Vec2 designPoint) = 0;
    // A key of the window's keyboard pressed and released (SDL's key name); false when the
    // host has no such key (the headless host has no keyboard).
    virtual bool pressKey(const std::string& /*name*/) { return false; }
    virtual bool screenshot(const std::string& path) = 0;
    virtual void surfaceLost() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // False when NAME is not an answer the host gives.
    virtual bool overrideHostAnswer(const std::string& name, const std::string& value) = 0;
    // Moves the game's simulated wall clock on without running frames; false when the game
    // reads the real clock.
    virtual bool advanceClock(double /*seconds*/) { return false; }
    virtual DumpExtras dumpExtras() = 0;
    // True once the game has ended the application (the director was ended).
    virtual bool ended() const { return false; }
};

constexpr double kFramesPerSecond = 60.0;
constexpr const char* kEndedLine = "mine: the game ended the application";
// Why a clock line cannot run: the game reads the real clock.
constexpr const char* kClockNeedsSimClock = "clock needs the simulated clock (--headless --sim-clock)";
// Why a key line cannot run.
constexpr const char* kKeyNeedsWindow = "window-key needs the window's keyboard (no --headless), and a key name SDL knows";

// Runs every command in order; returns the exit status: 0; 1 when a dump or screenshot could not
// be written; 2 when a host answer cannot be overridden or a clock line has no simulated clock
// to move (bad lines). Messages go to stderr. When the game ends the application the run stops
// there with status 0 and the line below.
int runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target);

}  // namespace minehost
