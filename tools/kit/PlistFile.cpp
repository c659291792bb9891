#include "kit/PlistFile.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "kit/JsonFile.h"

namespace assets {

namespace {
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;
}  // namespace

std::optional<StringDictionary> readStringDictionary(const std::string& path, std::string& error) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    plist_t raw = nullptr;
    // The same call the game's text lookup makes: XML or binary, whichever the file holds.
    plist_from_memory(bytes->data(), static_cast<uint32_t>(bytes->size()), &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        error = path + ": not a property-list dictionary";
        return std::nullopt;
    }
    StringDictionary dictionary;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.get(), &it);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(root.get(), it, &key, &item);
        if (!key) break;
        std::string keyText = key;
        std::free(key);
        if (plist_get_node_type(item) != PLIST_STRING) {
            error = path + ": value of " + keyText + " is not a string";
            std::free(it);
            return std::nullopt;
        }
        char* value = nullptr;
        plist_get_string_val(item, &value);
        dictionary[keyText] = value ? value : "";
        std::free(value);
    }
    std::free(it);
    return dictionary;
}

bool writeStringDictionary(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
    PlistPtr root(plist_new_dict());
    for (const auto& [key, value] : entries)
        plist_dict_set_item(root.get(), key.c_str(), plist_new_string(value.c_str()));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    if (!bin) return false;
    std::string bytes(bin, length);
    std::free(bin);
    return writeWholeFile(path, bytes);
}

}  // namespace assets
