// The folders a host names before the game starts: where its data is read from, where every file
// it writes lives (the store, the shared screenshot) and where the certificates HTTPS trusts are.
// What EmberServices' nativeSetSearchPath, nativeSetWritablePath and nativeSetCertificateFolder
// do, for the Java host and the in-process hosts alike.
#pragma once
#include <string>

namespace mine {

// The folder the game's data is read from (a host whose data is not in its working folder).
void setDataFolder(const std::string& folder);

// Named before the first nativeInit (the store opens there when the game starts). False, with a
// log line, when the folder cannot be made, or when the game has already started (its store is
// open elsewhere): then the earlier choice stands. A folder that exists but cannot be written in
// now (a read-only file system) is named: its progress is read and the writes wait for it.
bool setWritableFolder(const std::string& folder);

// The folder of trusted certificates in Android's layout (engine/net/CertificateFolder.h); "" for
// the HTTP library's own default. A phone build starts with the device's store, so a phone host
// needs no call; tests and hosts with a store of their own name one. Read before the first HTTPS
// request that follows, and kept.
void setCertificateFolder(const std::string& folder);

}  // namespace mine
