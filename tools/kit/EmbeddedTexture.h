// The text a particle description embeds its texture as (textureImageData): the image bytes
// gzip-compressed, then base64-encoded. The game reads it back with engine/particles/EmbeddedImage.h.
#pragma once
#include <string>

namespace assets {

// gzip at the best compression with a zero timestamp, so the same bytes always give the same
// output.
std::string gzipBytes(const std::string& bytes);
// gzipBytes, then standard base64 with padding.
std::string embedTexture(const std::string& imageBytes);

}  // namespace assets
