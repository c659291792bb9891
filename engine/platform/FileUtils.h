// File utilities: the search path for assets, whole-file reads, and the writable directory.
#pragma once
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
    const std::vector<std::string>& searchPaths() const;

    // The full path of an asset name; an absolute path that exists is returned unchanged.
    // Empty when the name is found nowhere. With no search path set, names are relative to the
    // working directory. readFile, getStringFromFile and isFileExist resolve names the same way.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;

    // The whole file as bytes/text; nullopt when it cannot be read.
    std::optional<std::string> readFile(const std::string& path) const;
    // The whole file as text; empty when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;

    // Directory for files the game writes (ends with '/'). Created on first use. Default:
    // $XDG_DATA_HOME/vellumo-mine/, else ~/.local/share/vellumo-mine/; hosts and tests set their own.
    std::string writablePath() const;
    void setWritablePath(const std::string& dir);
    // writablePath() + name for a plain relative name; empty when the name is absolute or has a
    // ".." part, so no name given to a writer can land outside the writable directory.
    std::string writableFilePath(const std::string& name) const;

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace ember
