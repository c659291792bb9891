// mine: plays the game in a window, or headless on simulated time under a script.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "hosts/mine/GameSetup.h"
#include "hosts/mine/HeadlessHost.h"
#include "hosts/mine/LineScript.h"
#include "hosts/mine/Options.h"
#include "hosts/mine/Script.h"
#include "hosts/mine/ScriptRunner.h"
#include "hosts/mine/WindowHost.h"
#include "hosts/mine/hostcalls/DesktopHost.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL driver's libraries use dynamic TLS, and this toolchain's leak checker
// misreads their thread vector at exit (a crash in its tracer that depends on where the heap
// happens to lie). Not following __tls_get_addr keeps the check itself working; options given in
// ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace {

constexpr int kBadUsage = 2;
// The run ended with writes the store file still refused: progress of this run is lost.
constexpr int kProgressNotSaved = 3;
// Without a script the headless host plays this many frames and stops.
constexpr long kHeadlessDefaultFrames = 60;

bool readScript(const std::string& path, const minehost::Options& options, std::vector<minehost::ScriptCommand>& commands) {
    const bool simClock = options.simClock;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mine: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = minehost::parseScript(text.str());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mine: %s: %s\n", path.c_str(), parsed.error.c_str());
        return false;
    }
    // A host answer the host does not give is as bad a line as one that cannot be read.
    for (const auto& c : parsed.commands) {
        std::string why;
        if (c.kind == minehost::ScriptCommand::Kind::Host && !minehost::DesktopHost::checkOverride(c.name, c.value, &why)) {
            std::fprintf(stderr, "mine: %s: line %d: %s\n", path.c_str(), c.line, why.c_str());
            return false;
        }
        if (c.kind == minehost::ScriptCommand::Kind::WindowKey && options.headless) {
            std::fprintf(stderr, "mine: %s: line %d: %s\n", path.c_str(), c.line, minehost::kKeyNeedsWindow);
            return false;
        }
        if (c.kind == minehost::ScriptCommand::Kind::Clock && !simClock) {
            std::fprintf(stderr, "mine: %s: line %d: %s\n", path.c_str(), c.line, minehost::kClockNeedsSimClock);
            return false;
        }
    }
    commands = std::move(parsed.commands);
    return true;
}

int runHeadless(const minehost::Options& options, const std::vector<minehost::ScriptCommand>& commands) {
    minehost::HeadlessHost host(options);
    host.start();
    if (options.script.empty()) {
        minehost::ScriptCommand frames{};
        frames.kind = minehost::ScriptCommand::Kind::Frames;
        frames.frames = kHeadlessDefaultFrames;
        return minehost::runScript({frames}, host);
    }
    return minehost::runScript(commands, host);
}

int runWindow(const minehost::Options& options, const std::vector<minehost::ScriptCommand>& commands) {
    minehost::WindowHost host(options);
    if (!host.start()) {
        // Over SSH without X forwarding, or on a machine with no desktop, this is the one line a
        // newcomer sees (setup.sh's play mode starts the window too).
        std::fprintf(stderr, "mine: no window can be opened here (no display? over SSH, try ssh -X); "
                             "run with --headless\n");
        return 1;
    }
    return host.run(commands);
}

// The last try of the writes the store file refused; a quit that still leaves some unsaved says
// which and ends with its own status, so that a script or a player's shell can tell.
int afterLastSave(int status) {
    const std::vector<std::string> unsaved = ember::KeyValueStore::shared().saveKeptWritesNow();
    if (unsaved.empty()) return status;
    std::string keys;
    for (const auto& key : unsaved) keys += (keys.empty() ? "" : ", ") + key;
    std::fprintf(stderr, "mine: the store file refused the last writes; %zu values of this run are not saved: %s\n",
                 unsaved.size(), keys.c_str());
    return kProgressNotSaved;
}

// --script -: each line from standard input is run before the next is read.
int runLineByLine(const minehost::Options& options) {
    if (!minehost::prepareGame(options)) return 1;
    int status = 0;
    {
        minehost::HeadlessHost host(options);
        host.start();
        status = minehost::runScriptLines(stdin, stdout, host);
    }
    ember::HttpClient::shared().shutdown();
    return afterLastSave(status);
}

}  // namespace

int main(int argc, char** argv) {
    // A reader of the host's output that goes away (a driver that closed its end of the pipe, a
    // `| head`) is no reason to die before saving: writes to it fail, and the run ends as at the
    // end of its input.
    std::signal(SIGPIPE, SIG_IGN);
    auto parsed = minehost::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mine: %s\n\n%s", parsed.error.c_str(), minehost::usageText().c_str());
        return kBadUsage;
    }
    const auto& options = parsed.options;
    if (options.help) {
        std::fputs(minehost::usageText().c_str(), stdout);
        return 0;
    }
    // Only the headless host reads its lines from standard input or leaves frames undrawn.
    if ((options.script == "-" || options.noDraw) && !options.headless) {
        std::fprintf(stderr, "mine: --script - and --no-draw need --headless\n\n%s", minehost::usageText().c_str());
        return kBadUsage;
    }
    if (options.script == "-") return runLineByLine(options);

    std::vector<minehost::ScriptCommand> commands;
    if (!options.script.empty() && !readScript(options.script, options, commands)) return kBadUsage;
    // A window opens while the store does; the headless host has no window to wait for.
    if (!minehost::prepareGame(options, !options.headless)) return 1;

    int status = 1;
    if (options.headless) status = runHeadless(options, commands);
    else status = runWindow(options, commands);
    // Unanswered requests release their targets now, while the scenes still exist.
    ember::HttpClient::shared().shutdown();
    return afterLastSave(status);
}
