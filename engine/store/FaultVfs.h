// A SQLite VFS over the default one that makes the file refuse writes on demand, as a full disk, a
// read-only file, a failing device or another process's lock would. The store's tests and the
// endurance runs open the store through it (KeyValueStore::setVfs) to check that nothing is lost.
#pragma once
#include <string>

namespace ember::faultvfs {

// IoError fails writes and syncs; ReadError fails reads too (a dying device). ReadOnlyFolder is a
// read-only file on a read-only file system: nothing can be made beside it either (no journal,
// no write-ahead log or its index).
enum class Fault { None, Full, ReadOnly, ReadOnlyFolder, IoError, ReadError, Locked };

// Registers the VFS (once; never the default) and answers its name.
const char* install();
// The fault from now on, for every file opened through the VFS.
void set(Fault fault);
// The fault is read from this file instead (its first word: "full", "read-only",
// "read-only-folder", "io-error", "read-error", "locked"; anything else or no file is none), so another process can switch it during a run.
void setControlFile(const std::string& path);
// "full" → Fault::Full and so on; false for a word that names no fault.
bool parse(const std::string& word, Fault& fault);

}  // namespace ember::faultvfs
