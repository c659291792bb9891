/*
 * Moves whole files between disk and strings in binary mode, so no line ending is altered, and
 * layers JSON on top: readJson and writeJson do their file access through the two plain functions.
 */
#include "kit/JsonFile.h"

#include <fstream>
#include <sstream>

#include "data/JsonFile.h"

namespace assets {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Nothing is returned only when the file cannot be opened; an empty file gives an empty
    // string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::optional<picojson::value> readJson(const std::string& path, std::string& error) {
    auto text = readWholeFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto object = jsonfile::parseObject(*text, error);
    if (!object) {
        // The parser knows only the text, so the path is put in front of its message here.
        error = path + " " + error;
        return std::nullopt;
    }
    return picojson::value(std::move(*object));
}

bool writeJson(const std::string& path, const picojson::value& value) {
    return writeWholeFile(path, value.serialize(true));
}

}  // namespace assets
