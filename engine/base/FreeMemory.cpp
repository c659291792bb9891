#include "engine/base/FreeMemory.h"

#include <malloc.h>

namespace ember {

void giveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);  // 0: keep no slack at the top; the free pages in between are given back too
#elif defined(__ANDROID__) && defined(M_PURGE)
    // The phone's allocator keeps freed pages in its caches until asked; it can be asked from
    // Android 9 (below it, mallopt takes no purge), whatever level the library is built for.
    if (__builtin_available(android 28, *)) mallopt(M_PURGE, 0);
#endif
}

}  // namespace ember
