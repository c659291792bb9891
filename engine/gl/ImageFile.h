// Writing RGBA8 pictures (top row first) as PNG or JPEG files (libpng, libjpeg-turbo).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ember {

enum class ImageFormat { Png, Jpeg };

// False, with one log line, when the file cannot be written or the pixels do not fit the size;
// then the file under that name is as it was (written whole elsewhere first, then renamed).
bool writeImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                ImageFormat format, int jpegQuality = 90);

// The format a file name asks for: ".jpg"/".jpeg" (any case) is JPEG, anything else PNG.
ImageFormat imageFormatForName(const std::string& path);

}  // namespace ember
