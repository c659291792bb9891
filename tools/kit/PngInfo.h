// Size of a PNG file read from its header, without decoding the image.
#pragma once
#include <optional>
#include <string>

namespace assets {

struct PngSize {
    int width = 0;
    int height = 0;
};

std::optional<PngSize> readPngSize(const std::string& path);
// The same from bytes in memory (at least the first 24 of the file).
std::optional<PngSize> pngSizeOf(const std::string& bytes);

}  // namespace assets
