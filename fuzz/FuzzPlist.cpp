// Property lists (the localisation dictionaries, through the text lookup as well, and every
// other plist the game reads) in XML and binary form. Besides not crashing, the shape measured before parsing must never be
// shallower than the tree the plist library then builds: that measure is what keeps a deep
// list away from the library's recursion.
#include <plist/plist.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/PlistMemory.h"
#include "engine/platform/PlistReader.h"
#include "engine/platform/PlistShape.h"
#include "fuzz/FuzzSupport.h"
#include "platform/LocalizedText.h"

namespace {

// Depth of containers in the library's tree, without recursion.
size_t treeDepth(plist_t root) {
    size_t deepest = 0;
    std::vector<std::pair<plist_t, size_t>> todo{{root, 0}};
    while (!todo.empty()) {
        auto [node, above] = todo.back();
        todo.pop_back();
        plist_type type = plist_get_node_type(node);
        if (type != PLIST_ARRAY && type != PLIST_DICT) continue;
        size_t depth = above + 1;
        if (depth > deepest) deepest = depth;
        if (type == PLIST_ARRAY) {
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) todo.push_back({plist_array_get_item(node, i), depth});
        } else {
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                plist_t value = nullptr;
                plist_dict_next_item(node, it, nullptr, &value);  // keys may be no text (see the reader)
                if (!value) break;
                todo.push_back({value, depth});
            }
            std::free(it);
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    std::string_view bytes = fuzzsupport::bytesOf(data, size);
    ember::plistDictionaryFromBytes(bytes);
    ember::PlistValue value = ember::parsePlistValue(bytes);
    value.asNumber();
    static bool english = [] {
        setLanguageSource([] { return std::string("en"); });
        return true;
    }();
    (void)english;
    fuzzsupport::writeScratch("Localized_en.plist", bytes);
    LocalizedText("KEYLANGUAGE");

    ember::PlistShape shape = ember::measurePlist(bytes, ember::kMaxPlistDepth, ember::kMaxPlistNodes);
    if (!shape.readable || shape.depth > ember::kMaxPlistDepth || shape.nodes > ember::kMaxPlistNodes ||
        size > ember::kMaxPlistBytes || size == 0)
        return 0;
    plist_t root = ember::plistFromMemory(bytes);
    if (root) {
        // The library reads XML nodes that follow an empty top-level container ("<array/><array/>")
        // into it: one level the bytes do not have, and never more than one.
        const size_t siblingsLevel = bytes.rfind("bplist", 0) == 0 ? 0 : 1;
        if (treeDepth(root) > shape.depth + siblingsLevel) std::abort();  // the measure missed nesting
        plist_free(root);
    }
    return 0;
}
