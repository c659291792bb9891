// What the store's suites share: a fixture with a store and a file path in a fresh folder, the
// log captured and not echoed; and a child process killed at a moment it names.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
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
