#include "engine/base/FreeMemory.h"

#include <malloc.h>

namespace ember {

void giveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);  // 0: keep no slack at the top; the free pages in between are given back too
#elif defined(M_PURGE)
    mallopt(M_PURGE, 0);  // the phone's allocator keeps freed pages in its caches until asked
#endif
}

}  // namespace ember
