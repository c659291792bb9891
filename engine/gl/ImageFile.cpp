/*
 * Encodes an RGBA8 buffer in memory and then puts the finished bytes in a file. Choosing the
 * format is separate from writing: imageFormatForName maps a name to a format, while writeImage
 * obeys the format it is given and ignores the path's extension. The size check and the encoding
 * both come before the file is opened, so a failure in either leaves an existing file as it was.
 */
#include "engine/gl/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace ember {

ImageFormat imageFormatForName(const std::string& path) {
    std::string lower = path;
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes of
    // non-ASCII names can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](const char* s) {
        std::string e = s;
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg") ? ImageFormat::Jpeg : ImageFormat::Png;
}

bool writeImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                ImageFormat format, int jpegQuality) {
    // The cast makes the whole product size_t, so large sizes do not overflow int. A 2x3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        logFormat("ember: picture for %s has no pixels of %dx%d; not written", path.c_str(), width, height);
        return false;
    }
    std::string why;
    const std::string bytes = format == ImageFormat::Jpeg ? encodeJpeg(width, height, rgba.data(), jpegQuality, &why)
                                                          : encodePng(width, height, rgba.data(), &why);
    if (bytes.empty()) {
        logFormat("ember: picture %s cannot be encoded: %s", path.c_str(), why.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers both as
    // well as the flush itself.
    if (!out.flush()) {
        logFormat("ember: picture %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace ember
