// The persistent key-value store on SQLite: opening with recovery from damaged files, typed reads
// with conversion, one committed transaction per write.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
    double d = value;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore instance;
    return instance;
}

std::string KeyValueStore::defaultPath() { return FileUtils::shared().writablePath() + "progress.sqlite"; }

KeyValueStore::~KeyValueStore() { closeLocked(); }

void KeyValueStore::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void KeyValueStore::closeLocked() {
    sqlite3_finalize(selectStmt_);
    sqlite3_finalize(upsertStmt_);
    selectStmt_ = upsertStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
}

bool KeyValueStore::isPersistent() {
    std::lock_guard lock(mutex_);
    return db_ && persistent_;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen(const std::string& path, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        closeLocked();
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Unopenable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the sqlite3 tool, a second game) may hold the lock for a moment.
    sqlite3_busy_timeout(db_, 2000);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        why = verdict;
        closeLocked();
        return OpenResult::Damaged;
    }

    if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", rc)) return fail(rc);
    rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt_, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
        // A sound database whose kv table is not ours (other columns): it can never hold the
        // game's progress, so it is kept aside like a damaged file rather than used read-only.
        why = std::string("its kv table is not a key-value table: ") + sqlite3_errmsg(db_);
        closeLocked();
        return OpenResult::Damaged;
    }
    if (rc != SQLITE_OK) return fail(rc);
    // Only now that the file is known to be ours does its journal mode change (which rewrites
    // its header), so a file set aside keeps the bytes it had.
    if (!exec(db_, "PRAGMA journal_mode=WAL", rc) || !exec(db_, "PRAGMA synchronous=FULL", rc)) return fail(rc);
    persistent_ = true;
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

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    closeLocked();
    path_ = path;
    const char* memoryNote = "progress is kept in memory only";
    if (path.empty()) {
        logFormat("KeyValueStore: no store path given; %s", memoryNote);
        openInMemory();
        return false;
    }
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        logFormat("KeyValueStore: cannot create directory %s (%s); %s", dir.c_str(), ec.message().c_str(), memoryNote);
        openInMemory();
        return false;
    }

    std::string why;
    OpenResult result = tryOpen(path, why);
    if (result == OpenResult::Damaged) {
        std::string aside;
        if (!moveAside(path, aside)) {
            logFormat("KeyValueStore: %s is damaged (%s) and cannot be moved aside; %s", path.c_str(), why.c_str(),
                      memoryNote);
            openInMemory();
            return false;
        }
        logFormat("KeyValueStore: %s is damaged (%s); kept as %s, starting a fresh store", path.c_str(), why.c_str(),
                  aside.c_str());
        result = tryOpen(path, why);
    }
    if (result != OpenResult::Ok) {
        logFormat("KeyValueStore: cannot open %s (%s); %s", path.c_str(), why.c_str(), memoryNote);
        openInMemory();
        return false;
    }
    return true;
}

void KeyValueStore::ensureOpen() {
    if (db_) return;
    std::string path = defaultPath();
    logFormat("KeyValueStore: used before it was opened; opening %s", path.c_str());
    open(path);
}

sqlite3_stmt* KeyValueStore::findValue(const std::string& key) {
    ensureOpen();
    sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(selectStmt_);
    if (rc == SQLITE_ROW) return selectStmt_;
    if (rc != SQLITE_DONE) logFormat("KeyValueStore: reading %s failed: %s", key.c_str(), sqlite3_errmsg(db_));
    finishFind();
    return nullptr;
}

void KeyValueStore::finishFind() {
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    int result = defaultValue;
    double d = 0;
    switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(row, 0);
        result = v > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                 : v < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                       : static_cast<int>(v);
        break;
    }
    case SQLITE_FLOAT: result = clampToInt(sqlite3_column_double(row, 0), defaultValue); break;
    case SQLITE_TEXT:
        if (parseNumber(sqlite3_column_text(row, 0), d)) result = clampToInt(d, defaultValue);
        break;
    default: break;
    }
    finishFind();
    return result;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    float result = defaultValue;
    double d = 0;
    switch (sqlite3_column_type(row, 0)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: result = static_cast<float>(sqlite3_column_double(row, 0)); break;
    case SQLITE_TEXT:
        if (parseNumber(sqlite3_column_text(row, 0), d)) result = static_cast<float>(d);
        break;
    default: break;
    }
    finishFind();
    return result;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    std::string result = defaultValue;
    if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
        // Integers and reals come back in SQLite's own decimal form.
        const void* bytes = sqlite3_column_type(row, 0) == SQLITE_BLOB ? sqlite3_column_blob(row, 0)
                                                                        : sqlite3_column_text(row, 0);
        int n = sqlite3_column_bytes(row, 0);
        result = bytes ? std::string(static_cast<const char*>(bytes), n) : std::string();
    }
    finishFind();
    return result;
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    bool found = findValue(key) != nullptr;
    if (found) finishFind();
    return found;
}

template <typename Bind>
void KeyValueStore::writeValue(const std::string& key, Bind&& bind) {
    std::lock_guard lock(mutex_);
    ensureOpen();
    sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bind(upsertStmt_);
    if (sqlite3_step(upsertStmt_) != SQLITE_DONE)
        logFormat("KeyValueStore: writing %s failed: %s", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    writeValue(key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    writeValue(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, floatAsStoredReal(value)); });
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    writeValue(key, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

void KeyValueStore::flush() {
    // Each set committed its own transaction with synchronous=FULL before returning, so there is
    // nothing left to write; taking the lock orders flush after any set still running elsewhere.
    std::lock_guard lock(mutex_);
}

}  // namespace ember
