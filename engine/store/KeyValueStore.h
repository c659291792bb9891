// The persistent key-value store: integers, floats and strings in one SQLite table
//   kv(key TEXT PRIMARY KEY, value)
// Thread-safe: the host's native entries call it from other threads than the GL thread.
// Every set is its own committed transaction (write-ahead log, synchronous=FULL), so a value is
// on disk when the set returns; flush() is there for callers that pair each write with it.
// Keys and values only ever reach SQLite as bound parameters.
#pragma once
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ember {

class KeyValueStore {
public:
    static KeyValueStore& shared();

    // Opens (or creates) the store file. A damaged file or one that is not a database is moved
    // aside to "<path>.damaged-<n>" (never deleted), one line is logged and a fresh store is made.
    // When the file cannot be opened at all the store runs in memory and logs why. Returns false then.
    // A missing directory is created. A store used before open() opens defaultPath().
    bool open(const std::string& path);
    void close();
    const std::string& path() const { return path_; }
    // False while the store runs in memory (nothing would survive the process).
    bool isPersistent();
    // The writable directory's "progress.sqlite".
    static std::string defaultPath();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    // Writes are durable when flush returns.
    void flush();

    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

private:
    enum class OpenResult { Ok, Damaged, Unopenable };
    OpenResult tryOpen(const std::string& path, std::string& why);
    void openInMemory();
    void closeLocked();
    void ensureOpen();
    sqlite3_stmt* findValue(const std::string& key);  // stepped to its row, or nullptr
    void finishFind();
    template <typename Bind> void writeValue(const std::string& key, Bind&& bind);

    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    bool persistent_ = false;
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace ember
