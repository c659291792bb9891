// The persistent key-value store: integers, floats and strings in one SQLite table
//   kv(key TEXT PRIMARY KEY, value)
// Thread-safe: the host's native entries call it from other threads than the GL thread.
#pragma once
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace ember {

class KeyValueStore {
public:
    static KeyValueStore& shared();

    // Opens (or creates) the store file. A damaged file or one that is not a database is moved
    // aside to "<path>.damaged-<n>" (never deleted), one line is logged and a fresh store is made.
    // When the file cannot be opened at all the store runs in memory and logs why. Returns false then.
    bool open(const std::string& path);
    void close();
    const std::string& path() const { return path_; }

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    // Writes are durable when flush returns.
    void flush();

    ~KeyValueStore();

private:
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace ember
