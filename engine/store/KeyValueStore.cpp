// The persistent key-value store on SQLite: opening with recovery from damaged files, typed reads
// with conversion, one committed transaction per write or per batch of writes.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/DecimalText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
// How long one call waits for another process's lock on the game's thread, and how long after a
// lock was met the store answers from memory before it tries the file again.
constexpr int kLockWaitMs = 4;
constexpr auto kLockRetry = std::chrono::milliseconds(250);
// Opening (at start-up) and the last try at close may wait longer.
constexpr int kLongLockWaitMs = 2000;
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isLockCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A value the file itself refuses (a constraint, a type its table insists on, a trigger): no retry
// can ever make it, so the file is one the game cannot keep its values in.
bool isRefusalCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG ||
           primary == SQLITE_RANGE;
}

bool exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// The first "<path>.damaged-<n>" no file (nor a journal of one) uses yet.
std::string unusedAsideName(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        bool used = fs::exists(aside, ec);
        for (const char* suffix : kSidecars) used = used || fs::exists(aside + suffix, ec);
        if (!used) return aside;
    }
    return {};
}

// Moves the file (and any journal beside it) to "<path>.damaged-<n>" with the first unused n.
bool moveAside(const std::string& path, std::string& aside) {
    std::error_code ec;
    aside = unusedAsideName(path);
    if (aside.empty()) return false;
    fs::rename(path, aside, ec);
    if (ec) return false;
    for (const char* suffix : kSidecars) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return true;
}

// A write-ahead log left beside no database holds the only copy of what it logged: it is set
// aside under its database's name ("<path>.damaged-<n>-wal") for a look, never discarded. SQLite
// would otherwise start a fresh file over it.
void setAsideOrphanLog(const std::string& path) {
    std::error_code ec;
    const std::string wal = path + "-wal";
    if (fs::exists(path, ec) || !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0 || ec) return;
    const std::string aside = unusedAsideName(path);
    if (aside.empty()) return;
    fs::rename(wal, aside + "-wal", ec);
    if (ec) {
        logFormat("KeyValueStore: %s has a write-ahead log but no database, and it cannot be moved aside (%s)",
                  path.c_str(), ec.message().c_str());
        return;
    }
    if (fs::exists(path + "-shm", ec)) fs::remove(path + "-shm", ec);  // the log's index, made again from it
    logFormat("KeyValueStore: %s is missing but its write-ahead log is there; kept as %s-wal, starting a fresh store",
              path.c_str(), aside.c_str());
}

// Why the name cannot be a store file of its own: a device, a folder or a pipe behind it (or
// behind the link it is). Empty for a regular file or none.
std::string notAFileBecause(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    return "it is not a regular file";
}

// A log or index beside the file that an older read-only connection made with the file's
// read-only permissions keeps every connection read-only once the file is writable again: ours,
// it gets the file's own permissions back.
void mendSidecarModes(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || ::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        struct stat st {};
        if (::stat(side.c_str(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR)) continue;
        if (::chmod(side.c_str(), file.st_mode & 0666) == 0)
            logFormat("KeyValueStore: %s was left read-only beside a writable store; writable again", side.c_str());
    }
}

// The file as a read-only URI; immutable (no lock, no journal, nothing made beside it) unless a
// journal or log beside it may hold part of its content.
std::string snapshotUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    uri += "?mode=ro";
    std::error_code ec;
    bool sidecar = false;
    for (const char* suffix : {"-journal", "-wal"}) {
        auto size = fs::file_size(path + suffix, ec);
        sidecar = sidecar || (!ec && size > 0);
    }
    if (!sidecar) uri += "&immutable=1";
    return uri;
}

// Our table, as this game makes it: any other (STRICT, typed or checked columns, more columns)
// may refuse a value one day. Spaces, case and quotes aside.
bool isOurTableSql(const std::string& sql) {
    std::string squeezed;
    for (unsigned char c : sql) {
        if (std::isspace(c) || c == '"' || c == '`' || c == '[' || c == ']' || c == '\'') continue;
        squeezed += static_cast<char>(std::tolower(c));
    }
    return squeezed == "createtablekv(keytextprimarykey,value)";
}

// Why the file's kv table could refuse a value of the game's, or empty when it is ours: another
// shape, a trigger on it or a unique index of someone's making.
std::string foreignTableBecause(sqlite3* db) {
    std::string why;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT type, name, coalesce(sql, '') FROM sqlite_master WHERE tbl_name = 'kv' COLLATE NOCASE "
        "AND (type IN ('table', 'view', 'trigger') OR (type = 'index' AND sql LIKE '%unique%'))";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return {};
    while (why.empty() && sqlite3_step(st) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        if (type == "table" && !isOurTableSql(text)) why = "its kv table is not a key-value table of the game's: " + text;
        else if (type != "table") why = "its kv table has a " + type + " of its own: " + text;
    }
    sqlite3_finalize(st);
    return why;
}

int clampToInt(double d, int fallback) {
    if (std::isnan(d)) return fallback;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);  // toward zero
}

// Leading number of a text ("12", " 3.5 apples"); nothing when it does not start with one.
bool parseNumber(const unsigned char* text, double& out) {
    if (!text) return false;
    const char* begin = reinterpret_cast<const char*>(text);
    char* end = nullptr;
    out = std::strtod(begin, &end);
    return end != begin;
}

// The float's shortest decimal form as a double, so 0.05f is stored (and shown) as 0.05.
double floatAsStoredReal(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    return readDecimal(std::string_view(buf, static_cast<size_t>(end - buf))).value_or(value);
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore instance;
    return instance;
}

std::string KeyValueStore::defaultPath() { return FileUtils::shared().writableFilePath("progress.sqlite"); }

KeyValueStore::~KeyValueStore() { closeLocked(); }

std::vector<std::string> KeyValueStore::close() {
    std::lock_guard lock(mutex_);
    return closeLocked();
}

std::vector<std::string> KeyValueStore::saveKeptWritesNow() {
    std::lock_guard lock(mutex_);
    if (!kept_.empty() && (db_ || waitingToOpen_)) {
        retryAt_ = {};
        lockedUntil_ = {};
        retryKeptLocked(kLongLockWaitMs);
    }
    std::vector<std::string> keys;
    for (const auto& entry : kept_) keys.push_back(entry.first);
    return keys;
}

void KeyValueStore::setVfs(const std::string& name) {
    std::lock_guard lock(mutex_);
    vfs_ = name;
}

// The connection alone: what is kept in memory stays.
void KeyValueStore::closeDb() {
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
}

std::vector<std::string> KeyValueStore::closeLocked() {
    std::vector<std::string> unsaved;
    // Batches still open on closing get the last try of the kept writes rather than none.
    if (db_ || waitingToOpen_)
        for (auto& [thread, batch] : batches_) joinKept(batch.writes);
    if (!kept_.empty() && (db_ || waitingToOpen_)) {
        // The last chance for writes the file refused so far.
        size_t n = kept_.size();
        retryAt_ = {};
        lockedUntil_ = {};
        retryKeptLocked(kLongLockWaitMs);
        if (kept_.empty()) {
            logFormat("KeyValueStore: %zu kept writes saved on closing", n);
        } else {
            std::string keys;
            for (const auto& [key, value] : kept_) {
                keys += (keys.empty() ? "" : ", ") + key;
                unsaved.push_back(key);
            }
            logFormat("KeyValueStore: %s still refused writes on closing (%s); %zu writes could not be saved: %s",
                      path_.c_str(), sqlite3_errstr(failure_), kept_.size(), keys.c_str());
        }
    }
    kept_.clear();
    known_.clear();
    blind_.clear();
    anyKept_ = false;
    waitingToOpen_ = false;
    fileRead_ = false;
    checked_ = false;
    early_ = false;
    refused_ = false;
    readFailing_ = false;
    anotherGame_ = false;
    failing_ = false;
    failure_ = 0;
    lockedUntil_ = {};
    retryAt_ = {};
    closeDb();
    gameLock_.release();
    return unsaved;
}

bool KeyValueStore::isPersistent() {
    std::lock_guard lock(mutex_);
    return db_ && persistent_;
}

bool KeyValueStore::valuesRead() {
    std::lock_guard lock(mutex_);
    return !waitingToOpen_ || fileRead_;
}

bool KeyValueStore::heldByAnotherGame() {
    std::lock_guard lock(mutex_);
    return anotherGame_;
}

// snapshot: the file read as it stands (read-only, immutable where nothing beside it may hold a
// part of it), for a file that cannot be opened for writing.
KeyValueStore::OpenResult KeyValueStore::tryOpen(const std::string& path, int waitMs, bool snapshot, std::string& why,
                                                 int& rc) {
    const std::string name = snapshot ? snapshotUri(path) : path;
    const int flags = snapshot ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfs_.empty() ? nullptr : vfs_.c_str());
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        rc = code;
        closeDb();
        // A snapshot may be read while someone writes: what it finds proves no damage.
        return isDamageCode(code) && !snapshot ? OpenResult::Damaged : OpenResult::Unopenable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the sqlite3 tool, a backup) may hold the lock: a short wait only, so
    // the first frame is not held up; the file is tried again from the frame hook.
    sqlite3_busy_timeout(db_, waitMs);
    const bool readOnly = snapshot || sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly && !snapshot) {
        // Read through the snapshot instead: a read-only connection of a logged file would make
        // its log and index with the file's own read-only permissions, and every connection
        // after it, the file writable again, would be read-only too.
        closeDb();
        rc = SQLITE_READONLY;
        why.clear();
        return fileRead_ ? OpenResult::ReadOnly : OpenResult::Unopenable;
    }

    // The whole file is checked and read once an open; a retry opens the connection again and
    // nothing more, whatever the file's size.
    if (!checked_) {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check);
        std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail(rc);
        if (verdict != "ok") {
            why = verdict;
            closeDb();
            return snapshot ? OpenResult::Unopenable : OpenResult::Damaged;
        }
        if (std::string foreign = foreignTableBecause(db_); !foreign.empty()) {
            // A sound database whose kv table could refuse the game's values: what it holds is
            // read, to be carried into a fresh file once this one is set aside.
            why = foreign;
            if (!fileRead_) loadKnownValues();
            fileRead_ = true;
            closeDb();
            return OpenResult::Foreign;
        }
    }
    if (readOnly) {
        // Read as it stands; writes are kept until it can take them.
        if (!fileRead_) loadKnownValues();
        fileRead_ = true;
        checked_ = true;
        closeDb();
        rc = SQLITE_READONLY;
        why.clear();
        return OpenResult::ReadOnly;
    }

    if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", rc)) return fail(rc);
    rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Only now that the file is known to be ours does its journal mode change (which rewrites
    // its header), so a file set aside keeps the bytes it had. A rollback journal, not a
    // write-ahead log: nothing beside the file is mapped into memory (a shared index that the
    // disk or its permissions take away kills the process) or made with the file's own
    // permissions by a read-only connection, and a reader needs nothing but the file.
    if (!exec(db_, "PRAGMA journal_mode=DELETE", rc) || !exec(db_, "PRAGMA synchronous=FULL", rc)) return fail(rc);
    persistent_ = true;
    if (!fileRead_) loadKnownValues();
    fileRead_ = true;
    checked_ = true;
    sqlite3_busy_timeout(db_, kLockWaitMs);
    return OpenResult::Ok;
}

void KeyValueStore::openInMemory() {
    closeLocked();
    sqlite3_open(":memory:", &db_);
    sqlite3_exec(db_, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    persistent_ = false;
}

// Opens path_ (moving a damaged file aside). When it cannot be opened for writing now the store
// waits for it, answering from memory: the file's values when it could be read, the defaults
// only when there is nothing to read; one line is logged for that, at the first failure only.
bool KeyValueStore::openFile(int waitMs, bool firstTime) {
    const bool wasWaiting = waitingToOpen_;
    auto waitForIt = [&](const std::string& why, int rc) {
        closeDb();
        waitingToOpen_ = true;
        anyKept_ = true;
        failure_ = rc;
        if (isLockCode(rc)) lockedUntil_ = std::chrono::steady_clock::now() + kLockRetry;
        retryAt_ = std::chrono::steady_clock::now() + kLockRetry;
        if (!firstTime) return false;
        if (!fileRead_)
            logFormat("KeyValueStore: cannot open %s yet (%s); progress is kept in memory until it can be opened",
                      path_.c_str(), why.c_str());
        else if ((rc & 0xff) == SQLITE_READONLY && why.empty())
            logFormat("KeyValueStore: %s is read-only; its values are read, and writes are kept in memory until it "
                      "can take them",
                      path_.c_str());
        else
            logFormat("KeyValueStore: %s cannot take writes yet (%s); its values are read, and writes are kept in "
                      "memory until it can",
                      path_.c_str(), why.c_str());
        return false;
    };
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        if (!fs::exists(path_, ec)) fileRead_ = true;  // nothing to read: the defaults are the player's
        return waitForIt("cannot create directory " + dir.string() + ": " + ec.message(), SQLITE_CANTOPEN);
    }
    if (!gameLock_.held()) {
        if (gameLock_.take(path_) == GameLock::Result::HeldByAnother) {
            anotherGame_ = true;
            return waitForIt("another game is using it", SQLITE_BUSY);
        }
        if (anotherGame_) logFormat("KeyValueStore: the other game using %s has ended", path_.c_str());
        anotherGame_ = false;
    }
    if (firstTime) setAsideOrphanLog(path_);
    mendSidecarModes(path_);

    std::string why;
    int rc = SQLITE_OK;
    OpenResult result = tryOpen(path_, waitMs, false, why, rc);
    bool carry = false;
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        std::string aside;
        if (!moveAside(path_, aside)) {
            logFormat("KeyValueStore: %s is damaged (%s) and cannot be moved aside", path_.c_str(), why.c_str());
            return waitForIt("damaged", rc);
        }
        carry = result == OpenResult::Foreign && !known_.empty();
        logFormat("KeyValueStore: %s is damaged (%s); kept as %s, starting a fresh store%s", path_.c_str(), why.c_str(),
                  aside.c_str(), carry ? " with the values it held" : "");
        checked_ = false;
        result = tryOpen(path_, waitMs, false, why, rc);
    }
    if (result == OpenResult::Unopenable && !isLockCode(rc)) {
        // Read as it stands, once.
        if (!fs::exists(path_, ec)) {
            fileRead_ = true;  // nothing to read: the defaults are the player's
        } else if (!fileRead_) {
            std::string snapshotWhy;
            int snapshotRc = SQLITE_OK;
            OpenResult snapshot = tryOpen(path_, waitMs, true, snapshotWhy, snapshotRc);
            if (snapshot == OpenResult::ReadOnly || snapshot == OpenResult::Foreign) result = OpenResult::ReadOnly;
        }
    }
    if (result == OpenResult::ReadOnly) return waitForIt(why, rc);
    if (result != OpenResult::Ok) return waitForIt(why, rc);
    waitingToOpen_ = false;
    lockedUntil_ = {};  // a lock met while opening is over; a new one is logged again
    if (wasWaiting) {
        logFormat("KeyValueStore: %s is open now", path_.c_str());
        keepFileValuesOverBlindWrites();
    }
    blind_.clear();
    if (carry) {
        // The newest value of each key, the kept writes first, go into the fresh file together.
        for (const auto& [key, value] : known_) kept_.emplace(key, value);
        anyKept_ = true;
        retryAt_ = {};
    }
    return true;
}

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    // What the host wrote before it named its folder reaches the file it names now.
    std::map<std::string, Value> early;
    if (early_) {
        for (auto& [thread, batch] : batches_) joinKept(batch.writes);
        early = allRows();
    }
    closeLocked();
    path_ = path;
    if (path.empty()) {
        logFormat("KeyValueStore: no store path given; progress is kept in memory only");
        openInMemory();
        for (auto& [key, value] : early) writeNow(key, value);
        return false;
    }
    if (std::string why = notAFileBecause(path); !why.empty()) {
        logFormat("KeyValueStore: %s cannot hold the store (%s); progress is kept in memory only", path.c_str(),
                  why.c_str());
        openInMemory();
        for (auto& [key, value] : early) writeNow(key, value);
        return false;
    }
    openFile(kLockWaitMs, true);
    for (auto& [key, value] : early) {
        known_[key] = value;
        kept_[key] = std::move(value);
        anyKept_ = true;
    }
    if (db_ && !kept_.empty()) {
        retryAt_ = {};
        retryKeptLocked();
    }
    std::error_code ec;
    return (db_ && persistent_) || (fileRead_ && fs::exists(path_, ec));
}

// Writes made while the file could not be read were made on the defaults (a count of 0 plus one):
// where the file holds a value of its own, that value wins, so a late open never undoes progress.
void KeyValueStore::keepFileValuesOverBlindWrites() {
    std::string keys;
    size_t n = 0;
    for (const std::string& key : blind_) {
        if (!known_.count(key)) continue;
        kept_.erase(key);
        keys += (keys.empty() ? "" : ", ") + key;
        ++n;
    }
    if (n)
        logFormat("KeyValueStore: kept the file's own values of %zu keys set before it could be read: %s", n,
                  keys.c_str());
    anyKept_ = !kept_.empty();
}

void KeyValueStore::ensureOpen() {
    if (db_ || waitingToOpen_) return;
    path_ = defaultPath();
    if (path_.empty()) {
        // A host's native called before the host named its folder: its writes wait in memory and
        // reach the file, beside the values stored there, once the folder is named and opened.
        logFormat("KeyValueStore: used before a writable folder was named; its writes are kept until the store opens");
        openInMemory();
        early_ = true;
        return;
    }
    logFormat("KeyValueStore: used before it was opened; opening %s", path_.c_str());
    openFile(kLockWaitMs, true);
}

namespace {
KeyValueStore::Value columnValue(sqlite3_stmt* stmt, int col) {
    KeyValueStore::Value v;
    v.type = sqlite3_column_type(stmt, col);
    switch (v.type) {
    case SQLITE_INTEGER: v.integer = sqlite3_column_int64(stmt, col); break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(stmt, col); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* bytes = v.type == SQLITE_BLOB ? sqlite3_column_blob(stmt, col) : sqlite3_column_text(stmt, col);
        int n = sqlite3_column_bytes(stmt, col);
        if (bytes) v.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
        break;
    }
    default: break;
    }
    return v;
}

void bindValue(sqlite3_stmt* stmt, int at, const KeyValueStore::Value& v) {
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, at, v.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, at, v.real); break;
    case SQLITE_TEXT: sqlite3_bind_text(stmt, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
    case SQLITE_BLOB: sqlite3_bind_blob(stmt, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
    default: sqlite3_bind_null(stmt, at); break;
    }
}
}  // namespace

// Every row of the open file.
std::map<std::string, KeyValueStore::Value> KeyValueStore::allRows() {
    std::map<std::string, Value> rows;
    sqlite3_stmt* all = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (key) rows[std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0))] = columnValue(all, 1);
    }
    sqlite3_finalize(all);
    return rows;
}

// What a read answers while the file cannot be read (another process's lock, a failing disk):
// every value the file held at open.
void KeyValueStore::loadKnownValues() { known_ = allRows(); }

bool KeyValueStore::lockedNow() const { return std::chrono::steady_clock::now() < lockedUntil_; }
bool KeyValueStore::retryDue() const { return std::chrono::steady_clock::now() >= retryAt_; }

void KeyValueStore::noteLock(const char* what) {
    bool first = lockedUntil_ == std::chrono::steady_clock::time_point{};
    lockedUntil_ = std::chrono::steady_clock::now() + kLockRetry;
    if (first)
        logFormat("KeyValueStore: %s is locked by another process (%s); values are kept in memory until it is free",
                  path_.c_str(), what);
}

// One line when writing starts to fail; the kept writes are tried again in kLockRetry.
void KeyValueStore::noteWriteFailure(int rc) {
    failure_ = rc;
    retryAt_ = std::chrono::steady_clock::now() + kLockRetry;
    anyKept_ = true;
    if (isLockCode(rc)) {
        noteLock("writing");
    } else if (isRefusalCode(rc) && persistent_) {
        // Never made by any retry, and every kept write waits behind it: the file is set aside
        // at the next try and a fresh one takes every value.
        if (!refused_)
            logFormat("KeyValueStore: %s refuses a value of the game's (%s); it is set aside for a fresh store",
                      path_.c_str(), sqlite3_errmsg(db_));
        refused_ = true;
        retryAt_ = {};
    } else if (!failing_) {
        logFormat("KeyValueStore: writing %s failed (%s); values are kept in memory until it takes them",
                  path_.c_str(), sqlite3_errstr(rc));
    }
    failing_ = true;
}

void KeyValueStore::keep(const std::string& key, Value value) {
    // A value no SQLite file can hold would block every kept write behind it, for good.
    const size_t limit = db_ ? static_cast<size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1)) : 1000000000u;
    if (value.bytes.size() + key.size() >= limit) {
        logFormat("KeyValueStore: the value of %s (%zu bytes) is too long for the store; it is not kept", key.c_str(),
                  value.bytes.size());
        return;
    }
    if (waitingToOpen_ && !fileRead_) blind_.insert(key);
    kept_[key] = std::move(value);
    anyKept_ = true;
}

std::optional<KeyValueStore::Value> KeyValueStore::findValue(const std::string& key) {
    ensureOpen();
    if (PendingBatch* batch = batchOfThisThread()) {
        if (auto it = batch->writes.find(key); it != batch->writes.end()) return it->second;
    }
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    auto known = [&]() -> std::optional<Value> {
        auto it = known_.find(key);
        return it == known_.end() ? std::nullopt : std::optional<Value>(it->second);
    };
    if (waitingToOpen_) retryKeptLocked();
    if (waitingToOpen_ || lockedNow()) return known();
    sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(selectStmt_);
    std::optional<Value> found;
    if (rc == SQLITE_ROW) {
        found = columnValue(selectStmt_, 0);
        known_[key] = *found;
        readFailing_ = false;
    } else if (rc == SQLITE_DONE) {
        known_.erase(key);
        readFailing_ = false;
    } else if (isLockCode(rc)) {
        noteLock("reading");
        found = known();
    } else {
        // A failing disk never changes a value the player had: the one read at open or since.
        if (!readFailing_)
            logFormat("KeyValueStore: reading %s from %s failed (%s); reads answer the values known until it reads "
                      "again",
                      key.c_str(), path_.c_str(), sqlite3_errmsg(db_));
        readFailing_ = true;
        found = known();
    }
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    return found;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    std::optional<Value> v = findValue(key);
    if (!v) return defaultValue;
    double d = 0;
    switch (v->type) {
    case SQLITE_INTEGER:
        return v->integer > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
               : v->integer < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                              : static_cast<int>(v->integer);
    case SQLITE_FLOAT: return clampToInt(v->real, defaultValue);
    case SQLITE_TEXT:
        if (parseNumber(reinterpret_cast<const unsigned char*>(v->bytes.c_str()), d)) return clampToInt(d, defaultValue);
        return defaultValue;
    default: return defaultValue;
    }
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex_);
    std::optional<Value> v = findValue(key);
    if (!v) return defaultValue;
    double d = 0;
    switch (v->type) {
    case SQLITE_INTEGER: return static_cast<float>(v->integer);
    case SQLITE_FLOAT: return static_cast<float>(v->real);
    case SQLITE_TEXT:
        if (parseNumber(reinterpret_cast<const unsigned char*>(v->bytes.c_str()), d)) return static_cast<float>(d);
        return defaultValue;
    default: return defaultValue;
    }
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    std::optional<Value> v = findValue(key);
    if (!v) return defaultValue;
    // Integers and reals come back in SQLite's own decimal form.
    switch (v->type) {
    case SQLITE_TEXT:
    case SQLITE_BLOB: return v->bytes;
    case SQLITE_INTEGER: return std::to_string(v->integer);
    case SQLITE_FLOAT: {
        char buf[32];
        sqlite3_snprintf(sizeof buf, buf, "%!.15g", v->real);
        return buf;
    }
    default: return defaultValue;
    }
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return findValue(key).has_value();
}

int KeyValueStore::writeNow(const std::string& key, const Value& value) {
    sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bindValue(upsertStmt_, 2, value);
    int rc = sqlite3_step(upsertStmt_);
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
    return rc;
}

// All the values in one transaction: every one is made, or none. rc tells why not.
bool KeyValueStore::writeAll(const std::map<std::string, Value>& values, int& rc) {
    rc = SQLITE_OK;
    if (!exec(db_, "BEGIN IMMEDIATE", rc)) return false;
    for (const auto& [key, value] : values) {
        rc = writeNow(key, value);
        if (rc != SQLITE_DONE) break;
    }
    if ((rc == SQLITE_DONE || values.empty()) && exec(db_, "COMMIT", rc)) return true;
    int ignored = SQLITE_OK;
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", ignored);
    return false;
}

// Newer than every write kept before, so they overwrite them.
void KeyValueStore::joinKept(std::map<std::string, Value>& writes) {
    if (writes.empty()) return;
    for (auto& [key, value] : writes) keep(key, std::move(value));
    writes.clear();
}

// The file refused a value: it is moved aside (never deleted) and a fresh one takes every value
// the store knows, the kept writes among them, in one transaction.
bool KeyValueStore::replaceRefusingFile() {
    refused_ = false;
    closeDb();
    std::string aside;
    if (!moveAside(path_, aside)) {
        logFormat("KeyValueStore: %s refuses values and cannot be moved aside; writes are kept in memory",
                  path_.c_str());
        openFile(0, false);
        return false;
    }
    logFormat("KeyValueStore: %s refused a value; kept as %s, its values go into a fresh store", path_.c_str(),
              aside.c_str());
    for (const auto& [key, value] : known_) kept_.emplace(key, value);
    anyKept_ = true;
    checked_ = false;
    return openFile(0, false);
}

// Opens the file if it is still to be opened, then makes the kept writes in one transaction.
// waitMs >= 0 tries at once and waits that long for a lock (closing); otherwise only when due.
void KeyValueStore::retryKeptLocked(int waitMs) {
    if (waitMs < 0 && !retryDue()) return;
    if (refused_ && db_ && !replaceRefusingFile()) return;
    if (waitingToOpen_) {
        if (!openFile(waitMs < 0 ? 0 : waitMs, false)) return;
    } else if (db_ && persistent_ && !kept_.empty() && failure_ != 0 && !isLockCode(failure_) &&
               (failure_ & 0xff) != SQLITE_FULL && !isRefusalCode(failure_)) {
        // A failing connection may stay so after the file has mended (moved back, its device
        // back): a fresh connection sees it as it is now. Only the connection: the file was
        // checked and read at open.
        closeDb();
        if (!openFile(waitMs < 0 ? 0 : waitMs, false)) return;
    }
    if (kept_.empty() || !db_) {
        anyKept_ = waitingToOpen_;
        return;
    }
    // A retry from a frame waits for no lock at all: the next one comes soon.
    sqlite3_busy_timeout(db_, waitMs < 0 ? 0 : waitMs);
    size_t n = kept_.size();
    int rc = SQLITE_OK;
    const bool saved = writeAll(kept_, rc);
    if (db_) sqlite3_busy_timeout(db_, kLockWaitMs);
    if (!saved) {
        noteWriteFailure(rc);
        return;
    }
    kept_.clear();
    anyKept_ = false;
    const bool wasLocked = lockedUntil_ != std::chrono::steady_clock::time_point{};
    lockedUntil_ = {};
    retryAt_ = {};
    failing_ = false;
    failure_ = 0;
    if (waitMs >= 0) return;  // closing says it itself
    if (wasLocked)
        logFormat("KeyValueStore: %s is free again; %zu kept writes saved", path_.c_str(), n);
    else
        logFormat("KeyValueStore: %s takes writes again; %zu kept writes saved", path_.c_str(), n);
}

void KeyValueStore::writeValue(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    ensureOpen();
    if (PendingBatch* batch = batchOfThisThread()) {
        batch->writes[key] = std::move(value);
        return;
    }
    known_[key] = value;
    if (!kept_.empty() || waitingToOpen_ || failing_) {
        // Behind the writes already kept, so the file never sees them in another order.
        keep(key, std::move(value));
        retryKeptLocked();
        return;
    }
    int rc = lockedNow() ? SQLITE_BUSY : writeNow(key, value);
    if (rc == SQLITE_DONE) return;
    keep(key, std::move(value));
    noteWriteFailure(rc);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.type = SQLITE_INTEGER;
    v.integer = value;
    writeValue(key, std::move(v));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    Value v;
    v.type = SQLITE_FLOAT;
    v.real = floatAsStoredReal(value);
    writeValue(key, std::move(v));
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    Value v;
    v.type = SQLITE_TEXT;
    v.bytes = value;
    writeValue(key, std::move(v));
}

void KeyValueStore::flush() {
    // Each set outside a batch committed its own transaction with synchronous=FULL before
    // returning, so there is nothing left to write but what the file refused; taking the lock also
    // orders flush after any set still running elsewhere. A batch's writes wait for its end.
    std::lock_guard lock(mutex_);
    if (!kept_.empty() || waitingToOpen_) retryKeptLocked();
}

void KeyValueStore::retryKeptWrites() {
    if (!anyKept_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(mutex_);
    retryKeptLocked();
}

KeyValueStore::PendingBatch* KeyValueStore::batchOfThisThread() {
    if (batches_.empty()) return nullptr;
    auto it = batches_.find(std::this_thread::get_id());
    return it == batches_.end() ? nullptr : &it->second;
}

void KeyValueStore::beginBatch() {
    std::lock_guard lock(mutex_);
    ++batches_[std::this_thread::get_id()].depth;
}

void KeyValueStore::endBatch() {
    std::lock_guard lock(mutex_);
    auto it = batches_.find(std::this_thread::get_id());
    if (it == batches_.end() || --it->second.depth > 0) return;
    std::map<std::string, Value> writes = std::move(it->second.writes);
    batches_.erase(it);
    if (writes.empty()) return;
    ensureOpen();
    for (const auto& [key, value] : writes) known_[key] = value;
    if (!kept_.empty() || lockedNow() || waitingToOpen_ || failing_) {
        // Behind the writes already kept, and saved in the same transaction as they are.
        joinKept(writes);
        retryKeptLocked();
        return;
    }
    int rc = SQLITE_OK;
    if (writeAll(writes, rc)) return;
    joinKept(writes);
    noteWriteFailure(rc);
}

KeyValueStore::Batch::Batch() : Batch(KeyValueStore::shared()) {}
KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
KeyValueStore::Batch::~Batch() { store_.endBatch(); }

size_t KeyValueStore::keptWriteCount() {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

std::vector<std::string> KeyValueStore::unsavedKeys() {
    std::lock_guard lock(mutex_);
    std::set<std::string> keys;
    for (const auto& [key, value] : kept_) keys.insert(key);
    for (const auto& [thread, batch] : batches_)
        for (const auto& [key, value] : batch.writes) keys.insert(key);
    return {keys.begin(), keys.end()};
}

}  // namespace ember
