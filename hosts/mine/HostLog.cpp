#include "hosts/mine/HostLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace minehost {
namespace {

// A log file at most this long before it is rotated: days of play, and never a full disk.
constexpr long kLogFileBytes = 512 * 1024;

// Called under the log's lock, so it needs none of its own.
class LogFile {
public:
    void open(const std::string& path) {
        path_ = path;
        reopen();
    }
    void write(const std::string& line) {
        if (!file_) return;
        if (written_ + static_cast<long>(line.size()) + 1 > kLogFileBytes) rotate();
        if (!file_) return;
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
        written_ += static_cast<long>(line.size()) + 1;
    }

private:
    void reopen() {
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            std::fprintf(stderr, "mine: cannot write the log file %s; information lines are not kept\n", path_.c_str());
            return;
        }
        written_ = std::ftell(file_);
        if (written_ >= kLogFileBytes) rotate();
    }
    void rotate() {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        file_ = std::fopen(path_.c_str(), "w");
        written_ = 0;
    }

    std::string path_;
    std::FILE* file_ = nullptr;
    long written_ = 0;
};

}  // namespace

void installHostLog(const std::string& folder, bool verbose) {
    static LogFile file;  // lives to the end: lines come until the process ends
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        file.open((std::filesystem::path(folder) / kLogFileName).string());
    }
    ember::setLogSink([verbose](ember::LogLevel level, const std::string& line) {
        file.write(line);
        if (verbose || level == ember::LogLevel::Warning) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

}  // namespace minehost
