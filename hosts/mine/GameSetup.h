// What every host does before the game starts: language, random source, asset search path,
// the saved-progress store, and the build settings a run may override.
#pragma once
#include "hosts/mine/Options.h"

namespace minehost {

// Returns false (after printing why) when the run cannot go on. With storeMeanwhile the store is
// opened on a thread of its own while the caller goes on (the window host opens its window in
// the meantime: both take tens of milliseconds before the first picture); storeReady() waits for
// it, and must be called before anything of the game runs.
bool prepareGame(const Options& options, bool storeMeanwhile = false);
void storeReady();
// The desktop's data folder: $XDG_DATA_HOME/vellumo-mine/, else ~/.local/share/vellumo-mine/;
// empty when neither variable names an absolute folder.
std::string desktopDataFolder();
// The store file used when --store is not given (in that folder); empty without one.
std::string defaultStorePath();
// The asset directory used when --data is not given.
std::string defaultAssetDir();

}  // namespace minehost
