// Starts a program (the game, mostly) as a child process with its standard streams on files, the
// one way the host tests and the benchmarks start it. Waiting is the caller's: a test waits for
// the exit status, a benchmark with wait4 for the child's resources, a probe watches it run.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace spawnprocess {

struct Streams {
    std::string in = "/dev/null";
    std::string out = "/dev/null";
    std::string err = "/dev/null";  // "" sends standard error where standard output goes
};

// The child's process id, or -1 when argv[0] could not be started.
inline pid_t start(const std::vector<std::string>& args, const Streams& streams = {}) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, streams.in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, streams.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (streams.err.empty())
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, streams.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = argv[0] ? posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) : -1;
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

}  // namespace spawnprocess
