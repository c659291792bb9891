// What the store's suites share: a fixture with a store and a file path in a fresh folder, the
// log captured and not echoed (and one whose file holds progress); reading the file from outside;
// another process's lock; and a child process killed at a moment it names.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/KeyValueStore.h"

namespace ember::test {

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        clearCapturedLog();
    }
    void TearDown() override { setLogEcho(true); }

    TempDir tmp;
    std::string path = tmp.file("progress.sqlite");
    KeyValueStore store;
};

inline std::string valueInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "<absent>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

inline size_t linesWith(const std::string& text) {
    size_t n = 0;
    for (const auto& line : capturedLog()) n += line.find(text) != std::string::npos;
    return n;
}

// Another process's write lock over the whole file (an open-file-description lock conflicts with
// SQLite's own locks even inside this process), as a second game or a backup tool would hold it.
class WholeFileLock {
public:
    explicit WholeFileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
        struct flock lk {};
        lk.l_type = F_WRLCK;
        lk.l_whence = SEEK_SET;
        held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lk) == 0;
    }
    ~WholeFileLock() { release(); }
    bool held() const { return held_; }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

inline void waitForRetry() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

// A store through the fault VFS over a file with progress in it, as a player's would be.
class StoreWithProgressTest : public StoreFileTest {
protected:
    void SetUp() override {
        StoreFileTest::SetUp();
        store.setVfs(faultvfs::install());
        KeyValueStore maker;
        maker.open(path);
        maker.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 57);
        maker.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 4);
        maker.close();
        clearCapturedLog();
    }
    void TearDown() override {
        faultvfs::set(faultvfs::Fault::None);
        StoreFileTest::TearDown();
    }
};

// How a killed child went.
struct KilledChild {
    bool forked = false;    // the pipe and the fork were made
    bool reported = false;  // the child reached report() (and was then killed there)
    char answer = 0;        // what it reported
    int status = 0;         // its wait status
};

// Forks a child that runs `work`. Work calls report(answer) at the moment the child is to die: the
// answer reaches this process, which kills the child with SIGKILL there (nothing closed, nothing
// flushed on the way out) and reaps it. A child whose work returns without reporting exits.
inline KilledChild killWhenReported(const std::function<void(const std::function<void(char)>& report)>& work) {
    KilledChild out;
    int ready[2];
    if (pipe(ready) != 0) return out;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return out;
    }
    if (child == 0) {
        close(ready[0]);
        const int fd = ready[1];
        work([fd](char answer) {
            (void)!write(fd, &answer, 1);
            for (;;) pause();
        });
        _exit(0);
    }
    out.forked = true;
    close(ready[1]);  // a child that exits without reporting ends the read below
    out.reported = read(ready[0], &out.answer, 1) == 1;
    kill(child, SIGKILL);
    waitpid(child, &out.status, 0);
    close(ready[0]);
    return out;
}

}  // namespace ember::test
