// The persistent key-value store: integers, floats and strings in one SQLite table
//   kv(key TEXT PRIMARY KEY, value)
// Thread-safe: the host's native entries call it from other threads than the GL thread.
// Every set outside a batch is its own committed transaction (rollback journal, synchronous=FULL),
// so a value is on disk when the set returns; flush() is there for callers that pair each write
// with it. Writes that belong together (the records of one finished game) go in a Batch, so a
// process killed between two of them leaves all of them or none in the file.
// Keys and values only ever reach SQLite as bound parameters.
//
// The file may refuse a write for a while: another process (the sqlite3 tool, a second game) holds
// its lock, the disk is full, the file is read-only or an I/O error happens. The game's thread never
// waits more than a few milliseconds for it, and nothing is dropped: a write that cannot be made
// is kept in memory (newest value of each key), reads answer the kept value, and the kept writes
// are made, all in one transaction, as soon as the file takes them (retryKeptWrites, called every
// frame and by every later set and flush; close waits up to two seconds for a last try and names
// each key it could not save). One line is logged when writing first fails and one when the kept
// writes are saved. A read blocked by a lock answers the last value this store read or wrote.
// A file that cannot be opened for writing at open (read-only, on a full or read-only disk, in a
// folder the game cannot write in) is still read, as a snapshot that makes nothing beside it, so
// the game starts from the player's values, and its writes are kept until it takes them. The
// file is checked and read once an open: a retry opens a connection and nothing more. A file that cannot even be read (another process
// holds it whole) is opened as soon as it can be: valuesRead() says so, the game waits for it
// before it shows anything computed from the values, and what the file then holds wins over the
// writes made without knowing it. A read that fails on a failing disk answers the value known.
// One game per store: a second game process on the same file finds it held
// (heldByAnotherGame()) and its store waits as for a file that cannot be read.
// A value the file refuses for good (a table of another shape or with triggers of its own) never
// blocks the others: such a file is set aside like a damaged one and a fresh file takes every value.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/GameLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ember {

class KeyValueStore {
public:
    static KeyValueStore& shared();

    // Opens (or creates) the store file. A damaged file or one that is not a database is moved
    // aside to "<path>.damaged-<n>" (never deleted), one line is logged and a fresh store is made.
    // When the file cannot be opened now (locked, unreachable) the store logs why, runs from memory
    // and opens the file once it can. Returns whether the file's values were read (false while
    // they cannot be, and when there is no file to read). An empty path, or one naming a device or a folder, runs in memory for good.
    // A missing directory is created. A store used before open() opens defaultPath(); used
    // before the host named a writable folder, it keeps its writes for the file opened later.
    bool open(const std::string& path);
    // The SQLite VFS the file is opened through from the next open on (empty: SQLite's default);
    // tests and fault runs give one that fails writes on demand.
    void setVfs(const std::string& name);
    // Makes the last try of the kept writes (waiting up to two seconds for a lock) and closes.
    // Answers the keys whose writes could not be saved (each also named in a log line): empty
    // when nothing is lost.
    std::vector<std::string> close();
    const std::string& path() const { return path_; }
    // False while the store runs in memory (nothing would survive the process now).
    bool isPersistent();
    // Whether reads answer the player's values: false only while the file could not be read yet.
    bool valuesRead();
    // Another game process holds this store (its store waits until that one ends).
    bool heldByAnotherGame();
    // The writable directory's "progress.sqlite"; empty while the host named no writable folder.
    static std::string defaultPath();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    // Writes are durable when flush returns, unless the file refuses them (see above): then they
    // are kept and made once it takes them.
    void flush();
    // Opens the file or makes the kept writes, if the last try is long enough ago (250 ms).
    // Costs nothing when nothing waits; at most a few milliseconds otherwise.
    void retryKeptWrites();
    // Writes waiting for the file to take them.
    size_t keptWriteCount();
    // Before the process ends: one last try of the kept writes (waiting up to two seconds, as close
    // does); the keys whose writes the file still refused, in key order (empty: all saved).
    std::vector<std::string> saveKeptWritesNow();
    // Their keys (a batch still open among them), sorted: what a quit now would leave unsaved.
    std::vector<std::string> unsavedKeys();
    // Kept writes or a file still to open: retryKeptWrites has work.
    bool retryPending() const { return anyKept_.load(std::memory_order_relaxed); }

    // While a Batch lives, the sets made on its thread wait in memory and reach the file together,
    // in one transaction, when the outermost Batch of that thread ends: all of them or none,
    // whenever the process dies. Reads on the thread see the batch's values at once; other threads
    // see them once it has ended, and are never held up by it. A Batch inside another joins it.
    // flush() inside a batch leaves the batch's writes to its end. When the outermost Batch ends
    // its writes are durable, unless the file refuses them: then they join the kept writes and are
    // saved with them, still in one transaction, once the file takes them.
    class Batch {
    public:
        Batch();  // on shared()
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    // One stored value as SQLite holds it.
    struct Value {
        int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        int64_t integer = 0;
        double real = 0;
        std::string bytes;  // text or blob
    };

private:
    // The writes of one thread's open batches, newest value of each key.
    struct PendingBatch {
        int depth = 0;
        std::map<std::string, Value> writes;
    };
    void beginBatch();
    void endBatch();
    PendingBatch* batchOfThisThread();
    void joinKept(std::map<std::string, Value>& writes);
    bool writeAll(const std::map<std::string, Value>& values, int& rc);  // in one transaction

    // Foreign: sound, but its kv table could refuse the game's values. ReadOnly: read, not writable.
    enum class OpenResult { Ok, ReadOnly, Damaged, Foreign, Unopenable };
    OpenResult tryOpen(const std::string& path, int waitMs, bool snapshot, std::string& why, int& rc);
    bool replaceRefusingFile();
    std::map<std::string, Value> allRows();
    bool openFile(int waitMs, bool firstTime);
    void openInMemory();
    void closeDb();
    std::vector<std::string> closeLocked();
    void ensureOpen();
    void loadKnownValues();
    void keepFileValuesOverBlindWrites();
    std::optional<Value> findValue(const std::string& key);
    void writeValue(const std::string& key, Value value);
    int writeNow(const std::string& key, const Value& value);  // SQLite's result code
    void retryKeptLocked(int waitMs = -1);
    bool lockedNow() const;
    bool retryDue() const;
    void noteLock(const char* what);
    void noteWriteFailure(int rc);
    void keep(const std::string& key, Value value);

    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    bool persistent_ = false;
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, Value> kept_;   // writes not made yet, newest value of each key
    std::map<std::string, Value> known_;  // the last value read or written of each key
    std::map<std::thread::id, PendingBatch> batches_;
    std::set<std::string> blind_;  // keys written before the file's values could be read
    std::atomic<bool> anyKept_{false};  // kept writes or a file still to open
    std::string vfs_;
    bool waitingToOpen_ = false;  // a file path whose file could not be opened yet
    bool fileRead_ = false;       // the file's values were read once since open() (or there were none)
    bool checked_ = false;        // the file passed its check since open(): a reopen checks nothing
    bool early_ = false;          // used before a writable folder was named (in memory until open())
    bool refused_ = false;        // the file refused a value for good: set aside at the next try
    bool readFailing_ = false;    // reads fail (a failing disk): answered from known_, logged once
    bool anotherGame_ = false;    // another game process holds the store
    GameLock gameLock_;
    bool failing_ = false;        // writing failed and no kept write was saved since
    int failure_ = 0;             // SQLite's code of the last failed write
    // Until when the file counts as locked (answers from memory); zero when no lock was met.
    std::chrono::steady_clock::time_point lockedUntil_{};
    // No new try of the file before then.
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace ember
