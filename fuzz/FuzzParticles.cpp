// Particle description files: the plist, the emitter values taken from it, and the texture
// embedded in it (base64, gzip or zlib, then an image), as a particle system reads them.
#include <cmath>
#include <cstdlib>

#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    ember::PlistValue root = ember::parsePlistValue(fuzzsupport::bytesOf(data, size));
    if (!root.asDict()) return 0;
    ember::ParticleConfig c = ember::particleConfigFromPlist(root, "fuzz.plist");
    if (c.maxParticles < 0 || c.maxParticles > ember::kMaxParticles || !(c.life >= 0) || !c.blend.valid()) std::abort();
    // An infinite rate (a lifespan of 1e-39 s) is harmless: emission stops when the pool is full.
    if (!(c.emissionRate() >= 0)) std::abort();
    if (c.textureImageData.empty()) return 0;
    std::optional<std::string> bytes =
        c.textureImageDataIsBase64 ? ember::decodeBase64(c.textureImageData) : std::optional(c.textureImageData);
    if (bytes) bytes = ember::inflateIfCompressed(*bytes, 4u << 20);
    if (bytes) ember::TextureCache::decode("fuzz.png", *bytes);
    return 0;
}
