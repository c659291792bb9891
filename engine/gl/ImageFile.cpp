#include "engine/gl/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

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
    // Written under a temporary name in the same folder and renamed over the old file once whole:
    // a full disk or a failing device leaves the picture from before (or none), never a torn or
    // empty file under the real name.
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code ec;
    if (!out) {
        std::filesystem::remove(part, ec);
        logFormat("ember: picture %s cannot be written", path.c_str());
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        const std::string why = ec.message();
        std::filesystem::remove(part, ec);
        logFormat("ember: picture %s cannot be written (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace ember
