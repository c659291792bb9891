/*
 * Reads a PNG's width and height from its first 24 bytes; readPngSize fetches just those and
 * leaves the checks to pngSizeOf.
 */
#include "kit/PngInfo.h"

#include <cstring>
#include <fstream>

namespace assets {

std::optional<PngSize> pngSizeOf(const std::string& bytes) {
    // 24 covers the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4).
    if (bytes.size() < 24) return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // PNG stores numbers high byte first: 00 00 02 80 is 640.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return PngSize{be32(16), be32(20)};
}

std::optional<PngSize> readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(24, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return std::nullopt;
    return pngSizeOf(header);
}

}  // namespace assets
