#include "engine/gl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace ember {

ImageFormat imageFormatForName(const std::string& path) {
    std::string lower = path;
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
    // The surface only borrows the pixels; SDL writes them out without changing them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logFormat("ember: picture for %s cannot be prepared: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = format == ImageFormat::Jpeg ? IMG_SaveJPG(surface, path.c_str(), std::clamp(jpegQuality, 1, 100))
                                         : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        logFormat("ember: picture %s cannot be written: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace ember
