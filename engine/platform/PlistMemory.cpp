// The one call of libplist's plist_from_memory, in the signature the build found.
#include "engine/platform/PlistMemory.h"

#include <cstdint>
#include <limits>

#ifndef MINE_PLIST_FROM_MEMORY_HAS_FORMAT
#error "the build defines MINE_PLIST_FROM_MEMORY_HAS_FORMAT (cmake/PlistSignature.cmake)"
#endif

namespace ember {

plist_t plistFromMemory(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return nullptr;
    plist_t root = nullptr;
#if MINE_PLIST_FROM_MEMORY_HAS_FORMAT
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root, nullptr);
#else
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
#endif
    return root;
}

}  // namespace ember
