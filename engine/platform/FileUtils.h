// File utilities: the search path for assets, whole-file reads, and the writable directory.
// Safe from any thread: a host names its folders from its own thread before the game starts.
#pragma once
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ember {

class FileUtils {
public:
    static FileUtils& shared();

    // Asset names are looked up in these directories, first match wins.
    void setSearchPaths(std::vector<std::string> dirs);
    void addSearchPath(const std::string& dir);
    std::vector<std::string> searchPaths() const;

    // The full path of an asset name; an absolute path that exists is returned unchanged.
    // Empty when the name is found nowhere. With no search path set, names are relative to the
    // working directory. readFile, getStringFromFile and isFileExist resolve names the same way.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;

    // The whole file as bytes/text; nullopt when it cannot be read. A file larger than
    // kMaxReadBytes (far above the largest asset the game ships) is refused with one log line
    // naming it, before anything of its claimed size is allocated.
    std::optional<std::string> readFile(const std::string& path) const;
    static constexpr size_t kMaxReadBytes = size_t{64} << 20;
    // The whole file as text; empty when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;

    // The one folder the game writes its files in (ends with '/'), as the host named it; empty
    // while none is named: then nothing is written anywhere (no guessed home or temporary folder).
    std::string writablePath() const;
    // Names that folder, creating it when missing. A folder that cannot be made (or is no folder)
    // is one log line and leaves none named (false), as does an empty name. One that exists but
    // cannot be written in now is named all the same, with a log line: its files are read.
    bool setWritablePath(const std::string& dir);
    // writablePath() + name for a plain relative name; empty when no folder is named, or the name
    // is absolute or has a ".." part, so no name given to a writer can land outside the folder.
    std::string writableFilePath(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace ember
