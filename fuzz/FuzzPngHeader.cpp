// Image files as the texture cache decodes them: the size check on the PNG header, then the
// decoder. A header claiming a huge image must be refused before the decoder allocates it.
#include <cstdlib>

#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    ember::TexturePtr t = ember::TextureCache::decode("fuzz.png", std::string(fuzzsupport::bytesOf(data, size)));
    if (t && (t->width <= 0 || t->height <= 0 || t->width > 8192 || t->height > 8192 ||
              t->rgba.size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4))
        std::abort();
    return 0;
}
