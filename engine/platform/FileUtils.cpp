// File utilities: asset lookup through the search path, whole-file reads, the writable directory.
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace ember {
namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Why the folder cannot hold the game's files; empty when it can (made first when missing).
// A folder that exists but cannot be written in now (a read-only file system, its permissions)
// still holds them: what is there is read, and its writes wait until it takes them.
std::string unusableBecause(const std::string& dir, bool& readOnly) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return "not a directory";
    readOnly = ::access(dir.c_str(), W_OK | X_OK) != 0;
    return {};
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    std::lock_guard lock(mutex_);
    searchPaths_ = std::move(dirs);
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(dir);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // The game names its own asset files, so a name is joined to each directory as given.
    const std::vector<std::string> dirs = searchPaths();
    if (dirs.empty()) return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : dirs) {
        std::string candidate = dir.empty() ? name : withTrailingSlash(dir) + name;
        if (!isRegularFile(candidate)) continue;
        // Found through a relative directory: the absolute form, so that handing the result back
        // (readFile does) finds the same file instead of joining the directory a second time.
        std::error_code ec;
        fs::path absolute = fs::absolute(candidate, ec);
        return ec ? candidate : absolute.string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

std::optional<std::string> FileUtils::readFile(const std::string& path) const {
    std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return std::nullopt;
    auto tooLarge = [&] {
        logFormat("FileUtils: %s is larger than %zu MiB; not read", full.c_str(), kMaxReadBytes >> 20);
        std::fclose(f);
        return std::nullopt;
    };
    // One read of the whole file; the loop also covers files that grow or lie about their size.
    // The size of the file opened (no second walk of its path: some files are read on every use).
    std::string bytes;
    struct stat st {};
    bool sized = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    if (sized && static_cast<uint64_t>(st.st_size) > kMaxReadBytes) return tooLarge();
    bytes.resize(sized ? static_cast<size_t>(st.st_size) + 1 : 4096);
    size_t used = 0;
    for (;;) {
        used += std::fread(bytes.data() + used, 1, bytes.size() - used, f);
        if (used < bytes.size()) break;
        // Grown past the limit while it was read (or of no size known at the start).
        if (used > kMaxReadBytes) return tooLarge();
        bytes.resize(std::min(bytes.size() * 2, kMaxReadBytes + 1));
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& path) const { return readFile(path).value_or(""); }

std::string FileUtils::writablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    std::string folder = dir.empty() ? std::string() : withTrailingSlash(dir);
    bool readOnly = false;
    std::string why = folder.empty() ? "no folder named" : unusableBecause(folder, readOnly);
    if (readOnly)
        logFormat("FileUtils: the writable folder \"%s\" cannot be written in now; its files are read and writes wait "
                  "until it can",
                  dir.c_str());
    if (!why.empty()) {
        logFormat("FileUtils: the writable folder \"%s\" cannot be used (%s); nothing is written to disk", dir.c_str(),
                  why.c_str());
        folder.clear();
    }
    std::lock_guard lock(mutex_);
    writablePath_ = folder;
    return !folder.empty();
}

std::string FileUtils::writableFilePath(const std::string& name) const {
    if (name.empty() || name.front() == '/') return {};
    for (const auto& part : fs::path(name)) {
        if (part == "..") return {};
    }
    const std::string dir = writablePath();
    return dir.empty() ? std::string() : dir + name;
}

}  // namespace ember
