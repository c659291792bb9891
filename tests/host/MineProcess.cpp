#include "MineProcess.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace hosttest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mine-host-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

MineRun runMine(const std::vector<std::string>& args, const std::string& scriptFile, const std::string& script) {
    writeText(scriptFile, script);
    auto all = args;
    all.push_back("--script");
    all.push_back(scriptFile);
    return runMineArgs(all, scriptFile);
}

MineRun runMineArgs(const std::vector<std::string>& args, const std::string& scratch, bool window) {
    std::string errFile = scratch + ".stderr", outFile = scratch + ".stdout";
    std::vector<std::string> argv = {MINE_HOST_BINARY};
    if (!window) argv.push_back("--headless");
    argv.insert(argv.end(), args.begin(), args.end());
    if (std::find(args.begin(), args.end(), "--ad-server") == args.end()) {
        argv.push_back("--ad-server");
        argv.push_back(kNoAdServer);
    }
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    MineRun run;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    } else {
        ADD_FAILURE() << "cannot start " << cargv[0];
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = readText(errFile);
    run.output = readText(outFile);
    return run;
}

picojson::object readDump(const std::string& path) {
    picojson::value v;
    std::string err = picojson::parse(v, readText(path));
    EXPECT_EQ(err, "") << path;
    if (!v.is<picojson::object>()) {
        ADD_FAILURE() << path << " is not a JSON object";
        return {};
    }
    return v.get<picojson::object>();
}

std::vector<const picojson::object*> allNodes(const picojson::object& node) {
    std::vector<const picojson::object*> out{&node};
    auto it = node.find("children");
    if (it == node.end() || !it->second.is<picojson::array>()) return out;
    for (const auto& child : it->second.get<picojson::array>()) {
        if (!child.is<picojson::object>()) continue;
        auto sub = allNodes(child.get<picojson::object>());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

std::string str(const picojson::object& node, const char* member) {
    auto it = node.find(member);
    return it != node.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

double num(const picojson::object& node, const char* member) {
    auto it = node.find(member);
    return it != node.end() && it->second.is<double>() ? it->second.get<double>() : -9999;
}

}  // namespace hosttest
