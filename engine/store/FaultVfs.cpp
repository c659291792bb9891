// The fault VFS: every call goes to the default VFS's file, except that writes, syncs and locks
// fail while a fault is set, and a read-only fault opens the database read-only.
#include "engine/store/FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>

namespace ember::faultvfs {
namespace {

// The name SQLite finds this VFS by: install() registers it and returns it, so a database goes
// through the faults only when it is opened with this name.
constexpr const char* kName = "mine-faults";

std::atomic<Fault> g_fault{Fault::None};
// Guards the control file's path. g_fault is also written under it, so a set() cannot be
// overwritten by a poll of the file it has just dropped.
std::mutex g_controlMutex;
std::string g_controlFile;

// The control file is read on every call that asks (a fault run's store is small), so a fault
// is over for the very next write once the file says so.
Fault current() {
    {
        std::lock_guard lock(g_controlMutex);
        if (!g_controlFile.empty()) {
            std::ifstream in(g_controlFile);
            std::string word;
            Fault f = Fault::None;
            // A missing or empty file, or a word parse() does not know, leaves None, so removing
            // the file also ends the fault.
            if (in >> word) parse(word, f);
            g_fault = f;
        }
    }
    return g_fault.load();
}

// SQLITE_OK means no fault stops a write. ReadError fails writes as well as reads, with the write
// code here and the read code in xRead.
int writeFault() {
    switch (current()) {
    case Fault::Full: return SQLITE_FULL;
    case Fault::ReadOnly:
    case Fault::ReadOnlyFolder: return SQLITE_READONLY;
    case Fault::IoError:
    case Fault::ReadError: return SQLITE_IOERR_WRITE;
    case Fault::Locked: return SQLITE_BUSY;
    default: return SQLITE_OK;
    }
}

// SQLite sees only `base`, which has to stay the first member for the casts between sqlite3_file
// and File to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, in the same allocation just after this
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The default file has no methods when its open failed, and then there is nothing to close.
int xClose(sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (current() == Fault::ReadError) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Busy is let through: a lock fault is reported where locks are taken, so a connection that
    // already holds its lock can finish writing.
    if (int rc = writeFault(); rc != SQLITE_OK && rc != SQLITE_BUSY) return rc;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) {
    // A full disk shows up in a sync as a failed fsync: under Full, xWrite returns SQLITE_FULL but
    // xSync returns SQLITE_IOERR_FSYNC. The other codes pass unchanged.
    if (int rc = writeFault(); rc != SQLITE_OK && rc != SQLITE_BUSY) return rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
// Every level is refused while Locked, shared locks included. xUnlock never asks for the fault, so
// a lock taken earlier can still be given back.
int xLock(sqlite3_file* f, int level) {
    if (current() == Fault::Locked) return SQLITE_BUSY;
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Nor the write-ahead log's index.
    if (current() == Fault::ReadOnlyFolder) return SQLITE_IOERR_SHMOPEN;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only the write lock (slot 0): readers keep reading, as under another process's writer.
    if (current() == Fault::Locked && (flags & SQLITE_SHM_LOCK) && offset == 0) return SQLITE_BUSY;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// Filled by position, in the order of sqlite3_io_methods. Some neighbours share a signature (xLock
// and xUnlock), so the compiler would not notice a swap. Version 3 has SQLite use the shared
// memory and fetch entries too.
const sqlite3_io_methods kMethods = {
    3,         xClose,      xRead,       xWrite,   xTruncate, xSync,     xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,    xFileControl,         xSectorSize,
    xDeviceCharacteristics, xShmMap,     xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

sqlite3_vfs g_vfs;

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    // The default VFS is handed itself, not g_vfs, because pAppData in the copy holds our pointer
    // instead of its own.
    sqlite3_vfs* under = static_cast<sqlite3_vfs*>(g_vfs.pAppData);
    File* file = reinterpret_cast<File*>(f);
    // This is the room install() adds to szOsFile: one File, then the default VFS's own file.
    // Zeroing it lets the pMethods tests here and in xClose tell an unopened file.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(under->szOsFile));
    file->base.pMethods = nullptr;
    // Read once, so that a control file changing meanwhile cannot give one open two different
    // faults.
    const Fault fault = current();
    const bool readOnly = fault == Fault::ReadOnly || fault == Fault::ReadOnlyFolder;
    // A read-only file system: no journal is made, none is written.
    if (fault == Fault::ReadOnlyFolder && !(flags & SQLITE_OPEN_MAIN_DB)) {
        int exists = 0;
        under->xAccess(under, name, SQLITE_ACCESS_EXISTS, &exists);
        // A journal or log that already exists may still be opened for reading. A missing one, or
        // any opened for writing, is refused.
        if (!exists || (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
    }
    // A read-only file: the database opens for reading only, as SQLite does with a write-protected file.
    if (readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        flags |= SQLITE_OPEN_READONLY;
    }
    int out = 0;
    int rc = under->xOpen(under, name, file->real, flags, &out);
    // Reports the flags really used, which is how SQLite learns that a database it asked to write
    // came back read-only.
    if (outFlags) *outFlags = out;
    // Tied to the default file's methods rather than to rc: SQLite closes a file whose pMethods
    // are set even after a failed open, and that close has to reach the default file.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    sqlite3_vfs* under = static_cast<sqlite3_vfs*>(g_vfs.pAppData);
    return under->xDelete(under, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    sqlite3_vfs* under = static_cast<sqlite3_vfs*>(g_vfs.pAppData);
    return under->xAccess(under, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    sqlite3_vfs* under = static_cast<sqlite3_vfs*>(g_vfs.pAppData);
    return under->xFullPathname(under, name, n, out);
}

}  // namespace

// On an unknown word returns false and leaves `fault` as it was, which current() relies on.
bool parse(const std::string& word, Fault& fault) {
    if (word == "full") fault = Fault::Full;
    else if (word == "read-only") fault = Fault::ReadOnly;
    else if (word == "read-only-folder") fault = Fault::ReadOnlyFolder;
    else if (word == "io-error") fault = Fault::IoError;
    else if (word == "read-error") fault = Fault::ReadError;
    else if (word == "locked") fault = Fault::Locked;
    else if (word == "none") fault = Fault::None;
    else return false;
    return true;
}

const char* install() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* under = sqlite3_vfs_find(nullptr);
        g_vfs = *under;  // everything not about files (randomness, time, dlopen) as the default has it
        // The link belongs to SQLite's list of VFSes, and the copied value is the default's
        // neighbour.
        g_vfs.pNext = nullptr;
        g_vfs.zName = kName;
        g_vfs.pAppData = under;
        g_vfs.szOsFile = static_cast<int>(sizeof(File)) + under->szOsFile;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        // The 0 keeps the default VFS the default. SQLite holds on to this pointer, so g_vfs has
        // static lifetime and is complete before it is registered.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return kName;
}

void set(Fault fault) {
    std::lock_guard lock(g_controlMutex);
    // Without this the next current() would read the file again and replace the fault set here.
    g_controlFile.clear();
    g_fault = fault;
}

void setControlFile(const std::string& path) {
    std::lock_guard lock(g_controlMutex);
    // The fault changes only at the next call that asks for it. An empty path stops the polling
    // and leaves the last fault in force.
    g_controlFile = path;
}

}  // namespace ember::faultvfs
