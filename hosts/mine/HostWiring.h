// The pieces both hosts (window and headless) put around the game: the in-process answers to the
// game's host calls with their placeholder ads drawn over the game, and the run's settings.
#pragma once
#include <string>

#include "hosts/mine/Options.h"
#include "hosts/mine/SceneDump.h"

namespace minehost {

// Installs the host's answers and draws its overlay after every scene; applies --ad-server.
void installHost(const Options& options);
// A script's `host NAME VALUE`; false (with a message on stderr) when it cannot be applied.
bool overrideAnswer(const std::string& name, const std::string& value);
// host_calls and messages for the scene dump.
DumpExtras hostDumpExtras();

}  // namespace minehost
