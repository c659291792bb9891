// libplist's parse of a property list in memory, for every libplist release the game builds with.
#pragma once
#include <plist/plist.h>

#include <string_view>

namespace ember {

// The tree libplist reads from `bytes` (XML or binary), owned by the caller (plist_free), or
// nullptr when it reads none or the bytes are too many for its 32-bit length. libplist 2.3 added an
// argument to plist_from_memory (the form it found); the build tells which signature the installed
// libplist has (cmake/PlistSignature.cmake) and this is the one place that calls it.
plist_t plistFromMemory(std::string_view bytes);

}  // namespace ember
