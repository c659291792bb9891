// The folder the host names for every file the game writes (the store, the shared screenshot):
// what EmberServices.nativeSetWritablePath does, for the Java host and the in-process hosts alike.
#pragma once
#include <string>

namespace mine {

// Named before the first nativeInit (the store opens there when the game starts). False, with a
// log line, when the folder cannot be written in, or when the game has already started (its store
// is open elsewhere): then the earlier choice stands.
bool setWritableFolder(const std::string& folder);

}  // namespace mine
