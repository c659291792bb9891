// String dictionaries in property-list form (the localisation dictionaries): written here as
// XML, read with the game's own property-list reader.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assets {

using StringDictionary = std::map<std::string, std::string>;

// Reads a property-list dictionary whose values are strings; non-string values are an error.
std::optional<StringDictionary> readStringDictionary(const std::string& path, std::string& error);
// Writes the entries in the given order as an XML property list.
bool writeStringDictionary(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace assets
