// Reading and writing the JSON tables; errors come back as text, never as exceptions.
#pragma once
#include <picojson.h>

#include <optional>
#include <string>

namespace assets {

std::optional<std::string> readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& bytes);

// Reads `path` as the game reads its tables (jsonfile::parseObject: JSON whose top level is an
// object); on failure returns nothing and puts a one-line reason in `error`.
std::optional<picojson::value> readJson(const std::string& path, std::string& error);
// Writes `value` pretty-printed (object keys in sorted order, so the bytes are reproducible).
bool writeJson(const std::string& path, const picojson::value& value);

}  // namespace assets
