/*
 * Converts between property lists and string dictionaries. Reading takes the file's bytes through
 * readWholeFile, parses them and copies the members into a sorted map; writing builds a libplist
 * tree, renders it as XML and passes the text to writeWholeFile.
 */
#include "kit/PlistFile.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/PlistReader.h"
#include "kit/JsonFile.h"

namespace assets {

std::optional<StringDictionary> readStringDictionary(const std::string& path, std::string& error) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const ember::PlistValue root = ember::parsePlistValue(*bytes);
    const ember::PlistValue::Dict* members = root.asDict();
    if (!members) {
        error = path + ": not a property-list dictionary";
        return std::nullopt;
    }
    StringDictionary dictionary;
    for (const auto& [key, value] : *members) {
        const std::string* text = value.asString();
        // One value of another type rejects the whole dictionary, and the message names its key.
        if (!text) {
            error = path + ": value of " + key + " is not a string";
            return std::nullopt;
        }
        dictionary[key] = *text;
    }
    return dictionary;
}

bool writeStringDictionary(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
    // plist_t is a plain void pointer, so this deleter lets unique_ptr<void> release the tree on
    // every return.
    struct PlistFree {
        void operator()(plist_t node) const { plist_free(node); }
    };
    std::unique_ptr<void, PlistFree> root(plist_new_dict());
    // The dictionary takes ownership of each new string node, so freeing the root frees them too.
    // A repeated key replaces the earlier value.
    for (const auto& [key, value] : entries)
        plist_dict_set_item(root.get(), key.c_str(), plist_new_string(value.c_str()));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) return false;
    std::string text(xml, length);
    std::free(xml);
    return writeWholeFile(path, text);
}

}  // namespace assets
