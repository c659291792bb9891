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

TexturePtr TextureCache::decode(const std::string& name, const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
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
