// One game per store: an advisory lock on a side file ("<store>.lock") held for as long as the
// store is open, so a second game process on the same file neither reads stale records nor
// overwrites the first one's. The lock is the kernel's (flock): it ends with the process, however
// the process ends, and never blocks SQLite's own locks or a reader such as the sqlite3 tool.
#pragma once
#include <string>

namespace ember {

class GameLock {
public:
    enum class Result { Held, HeldByAnother, Unavailable };

    GameLock() = default;
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;
    ~GameLock() { release(); }

    // Takes the lock for the store at storePath without waiting. Unavailable: the side file can be
    // neither made nor opened (a read-only folder); nothing else can write there either then.
    Result take(const std::string& storePath);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace ember
