// File utilities: asset lookup through the search path, whole-file reads, the writable directory.
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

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

// $XDG_DATA_HOME/vellumo-mine/, else ~/.local/share/vellumo-mine/, else a directory under /tmp.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withTrailingSlash(xdg) + "vellumo-mine/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/vellumo-mine/";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return withTrailingSlash(tmp.string()) + "vellumo-mine/";
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) { searchPaths_ = std::move(dirs); }

void FileUtils::addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }

const std::vector<std::string>& FileUtils::searchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // The game names its own asset files, so a name is joined to each directory as given.
    if (searchPaths_.empty()) return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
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
    // One read of the whole file; the loop also covers files that grow or lie about their size.
    // The size of the file opened (no second walk of its path: some files are read on every use).
    std::string bytes;
    struct stat st {};
    bool sized = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    bytes.resize(sized ? static_cast<size_t>(st.st_size) + 1 : 4096);
    size_t used = 0;
    for (;;) {
        used += std::fread(bytes.data() + used, 1, bytes.size() - used, f);
        if (used < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& path) const { return readFile(path).value_or(""); }

std::string FileUtils::writablePath() const {
    std::string dir = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logFormat("FileUtils: cannot create writable directory %s: %s", dir.c_str(), ec.message().c_str());
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withTrailingSlash(dir); }

std::string FileUtils::writableFilePath(const std::string& name) const {
    if (name.empty() || name.front() == '/') return {};
    for (const auto& part : fs::path(name)) {
        if (part == "..") return {};
    }
    return writablePath() + name;
}

}  // namespace ember
