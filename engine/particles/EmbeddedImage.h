// Images carried inside a description file: base64 text of gzip- or zlib-compressed image bytes
// (or of the image itself), as particle editors embed textures.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ember {

// Standard base64 (whitespace ignored, padding optional); nullopt on any other character.
std::optional<std::string> decodeBase64(std::string_view text);
// Inflates gzip or zlib data; data with neither header is returned as it is. nullopt when the
// compressed data is damaged or would inflate beyond maxBytes.
std::optional<std::string> inflateIfCompressed(std::string_view bytes, size_t maxBytes = 64u << 20);

}  // namespace ember
