#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ember {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

namespace {

// Largest image side decoded; a bigger one is a damaged header (the decoder would first try to
// allocate all of its pixels), and no texture of that size could be drawn anyway.
constexpr uint32_t kMaxImageSide = 8192;

uint32_t bigEndian32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// A PNG's size from its header: the signature, then the IHDR chunk with width and height.
bool pngSize(const std::string& b, uint32_t& width, uint32_t& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || b.compare(0, 8, kSignature, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    width = bigEndian32(b, 16);
    height = bigEndian32(b, 20);
    return true;
}

// Whether every chunk of a PNG lies inside the bytes, up to its IEND chunk. The decoder's reader
// does not stop at the end of a truncated file: a damaged 75-byte image made it loop for ever.
bool pngChunksComplete(const std::string& b) {
    size_t at = 8;
    while (at + 12 <= b.size()) {
        uint32_t length = bigEndian32(b, at);
        if (length > b.size() - at - 12) return false;
        bool last = b.compare(at + 4, 4, "IEND") == 0;
        at += 12 + static_cast<size_t>(length);
        if (last) return true;
    }
    return false;
}

}  // namespace

TexturePtr TextureCache::decode(const std::string& name, const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    uint32_t width = 0, height = 0;
    if (pngSize(bytes, width, height) && (width > kMaxImageSide || height > kMaxImageSide)) {
        logFormat("ember: image %s claims %ux%u pixels, more than %u a side; not decoded", name.c_str(), width,
                  height, kMaxImageSide);
        return nullptr;
    }
    // Every image of the game is a PNG. The decoder would also take a dozen other formats by
    // their first bytes, and some of those allocate whatever their header claims (a damaged
    // BMP header asked for 400 terabytes).
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) {
        logFormat("ember: image %s is not a PNG; not decoded", name.c_str());
        return nullptr;
    }
    if (!pngChunksComplete(bytes)) {
        logFormat("ember: image %s is damaged (a chunk runs past its end, or it has no end); not decoded", name.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex->rgba.data() + static_cast<size_t>(y) * row, src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

TexturePtr TextureCache::addImage(const std::string& fileName) {
    if (auto it = textures_.find(fileName); it != textures_.end()) return it->second;
    if (missing_.count(fileName)) return nullptr;
    std::string path = fileName.empty() ? std::string() : FileUtils::shared().fullPathForFilename(fileName);
    if (path.empty()) {
        logFormat("ember: image not found: %s", fileName.c_str());
        missing_.insert(fileName);
        return nullptr;
    }
    auto bytes = FileUtils::shared().readFile(path);
    TexturePtr tex = bytes ? decode(fileName, *bytes) : nullptr;
    if (!tex) {
        logFormat("ember: image unreadable: %s", fileName.c_str());
        missing_.insert(fileName);
        return nullptr;
    }
    textures_.emplace(fileName, tex);
    return tex;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
    if (!texture) return;
    missing_.erase(key);
    textures_[key] = std::move(texture);
}

TexturePtr TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    textures_.erase(fileName);
    missing_.erase(fileName);
}

void TextureCache::removeAll() {
    textures_.clear();
    missing_.clear();
}

std::vector<TexturePtr> TextureCache::allTextures() const {
    std::vector<TexturePtr> all;
    all.reserve(textures_.size());
    for (auto& [name, tex] : textures_) all.push_back(tex);
    return all;
}

}  // namespace ember
