// The persistent key-value store on SQLite: opening with recovery from damaged files, typed reads
// with conversion, one committed transaction per write or per batch of writes.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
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

bool exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// Moves the file (and any journal beside it) to "<path>.damaged-<n>" with the first unused n.
bool moveAside(const std::string& path, std::string& aside) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::exists(aside + "-journal", ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) return false;
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
        }
        return true;
    }
    return false;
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

void KeyValueStore::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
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

void KeyValueStore::closeLocked() {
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
            for (const auto& [key, value] : kept_) keys += (keys.empty() ? "" : ", ") + key;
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
    failing_ = false;
    failure_ = 0;
    lockedUntil_ = {};
    retryAt_ = {};
    closeDb();
}

bool KeyValueStore::isPersistent() {
    std::lock_guard lock(mutex_);
    return db_ && persistent_;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen(const std::string& path, int waitMs, std::string& why, int& rc) {
    rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         vfs_.empty() ? nullptr : vfs_.c_str());
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        rc = code;
        closeDb();
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Unopenable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the sqlite3 tool, a second game) may hold the lock: a short wait only, so
    // the first frame is not held up; the file is tried again from the frame hook.
    sqlite3_busy_timeout(db_, waitMs);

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
        return OpenResult::Damaged;
    }

    if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", rc)) return fail(rc);
    rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
        // A sound database whose kv table is not ours (other columns): it can never hold the
        // game's progress, so it is kept aside like a damaged file rather than used read-only.
        why = std::string("its kv table is not a key-value table: ") + sqlite3_errmsg(db_);
        closeDb();
        return OpenResult::Damaged;
    }
    if (rc != SQLITE_OK) return fail(rc);
    // Only now that the file is known to be ours does its journal mode change (which rewrites
    // its header), so a file set aside keeps the bytes it had. A read-only file keeps its mode.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly && (!exec(db_, "PRAGMA journal_mode=WAL", rc) || !exec(db_, "PRAGMA synchronous=FULL", rc)))
        return fail(rc);
    persistent_ = true;
    loadKnownValues();
    fileRead_ = true;
    sqlite3_busy_timeout(db_, kLockWaitMs);
    if (readOnly) {
        // Read as it stands; writes are kept until it can take them (the connection is opened
        // again then).
        failure_ = SQLITE_READONLY;
        if (!failing_)
            logFormat("KeyValueStore: %s is read-only; writes are kept in memory until it can take them", path.c_str());
        failing_ = true;
    }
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

// Opens path_ (moving a damaged file aside). When it cannot be opened now the store waits for it,
// answering from memory; one line is logged for that, at the first failure only.
bool KeyValueStore::openFile(int waitMs, bool firstTime) {
    const bool wasWaiting = waitingToOpen_;
    auto waitForIt = [&](const std::string& why, int rc) {
        closeDb();
        waitingToOpen_ = true;
        anyKept_ = true;
        failure_ = rc;
        if (isLockCode(rc)) lockedUntil_ = std::chrono::steady_clock::now() + kLockRetry;
        retryAt_ = std::chrono::steady_clock::now() + kLockRetry;
        if (firstTime)
            logFormat("KeyValueStore: cannot open %s yet (%s); progress is kept in memory until it can be opened",
                      path_.c_str(), why.c_str());
        return false;
    };
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) return waitForIt("cannot create directory " + dir.string() + ": " + ec.message(), SQLITE_CANTOPEN);

    std::string why;
    int rc = SQLITE_OK;
    OpenResult result = tryOpen(path_, waitMs, why, rc);
    if (result == OpenResult::Damaged) {
        std::string aside;
        if (!moveAside(path_, aside)) {
            logFormat("KeyValueStore: %s is damaged (%s) and cannot be moved aside", path_.c_str(), why.c_str());
            return waitForIt("damaged", rc);
        }
        logFormat("KeyValueStore: %s is damaged (%s); kept as %s, starting a fresh store", path_.c_str(), why.c_str(),
                  aside.c_str());
        result = tryOpen(path_, waitMs, why, rc);
    }
    if (result != OpenResult::Ok) return waitForIt(why, rc);
    waitingToOpen_ = false;
    lockedUntil_ = {};  // a lock met while opening is over; a new one is logged again
    if (wasWaiting) {
        logFormat("KeyValueStore: %s is open now", path_.c_str());
        keepFileValuesOverBlindWrites();
    }
    blind_.clear();
    return true;
}

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    closeLocked();
    path_ = path;
    if (path.empty()) {
        logFormat("KeyValueStore: no store path given; progress is kept in memory only");
        openInMemory();
        return false;
    }
    return openFile(kLockWaitMs, true);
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

// What a read answers while another process holds the lock: every value the file held at open.
void KeyValueStore::loadKnownValues() {
    known_.clear();
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (key) known_[std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0))] = columnValue(all, 1);
    }
    sqlite3_finalize(all);
}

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
    } else if (rc == SQLITE_DONE) {
        known_.erase(key);
    } else if (isLockCode(rc)) {
        noteLock("reading");
        found = known();
    } else {
        logFormat("KeyValueStore: reading %s failed: %s", key.c_str(), sqlite3_errmsg(db_));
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

// Opens the file if it is still to be opened, then makes the kept writes in one transaction.
// waitMs >= 0 tries at once and waits that long for a lock (closing); otherwise only when due.
void KeyValueStore::retryKeptLocked(int waitMs) {
    if (waitMs < 0 && !retryDue()) return;
    if (waitingToOpen_) {
        if (!openFile(waitMs < 0 ? 0 : waitMs, false)) return;
    } else if (db_ && persistent_ && !kept_.empty() && failure_ != 0 && !isLockCode(failure_) &&
               (failure_ & 0xff) != SQLITE_FULL) {
        // A read-only or failing connection may stay so after the file has mended (made writable,
        // moved back): a fresh connection sees it as it is now.
        closeDb();
        if (!openFile(waitMs < 0 ? 0 : waitMs, false)) return;
    }
    if (kept_.empty() || !db_) {
        anyKept_ = waitingToOpen_;
        return;
    }
    if (waitMs >= 0) sqlite3_busy_timeout(db_, waitMs);
    size_t n = kept_.size();
    int rc = SQLITE_OK;
    const bool saved = writeAll(kept_, rc);
    if (waitMs >= 0) sqlite3_busy_timeout(db_, kLockWaitMs);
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

}  // namespace ember
