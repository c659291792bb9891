/*
 * Loads images by name and shares them through two collections: textures_ holds what can be handed
 * out, missing_ the names that failed. addImage consults both before it touches the disk, then
 * resolves, reads and decodes the file. The path it records on the texture later lets reloadPixels
 * restore the pixels and removeUnusedTextures drop the entry.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"

namespace ember {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// Touches neither collection and leaves sourcePath empty; addImage fills that in.
TexturePtr TextureCache::decode(const std::string& name, const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    std::string why;
    std::optional<DecodedImage> image = decodePng(bytes, &why);
    if (!image) {
        logFormat("ember: image %s %s; not decoded", name.c_str(), why.c_str());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->width = image->width;
    tex->height = image->height;
    tex->rgba = std::move(image->rgba);
    return tex;
}

bool TextureCache::reloadPixels(Texture& texture) {
    if (texture.sourcePath.empty()) return false;
    auto bytes = FileUtils::shared().readFile(texture.sourcePath);
    TexturePtr again = bytes ? decode(texture.name, *bytes) : nullptr;
    // The size must match because the caller's texture keeps its width and height and only rgba is
    // replaced. On failure the texture is left untouched.
    if (!again || again->width != texture.width || again->height != texture.height) {
        logFormat("ember: image %s can no longer be read from %s", texture.name.c_str(), texture.sourcePath.c_str());
        return false;
    }
    texture.rgba = std::move(again->rgba);
    return true;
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
    tex->sourcePath = path;
    textures_.emplace(fileName, tex);
    return tex;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
    if (!texture) return;
    // Without this the name would stay listed as failed after its texture is dropped, and addImage
    // would answer nullptr without trying the file.
    missing_.erase(key);
    textures_[key] = std::move(texture);
}

TexturePtr TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAll() {
    textures_.clear();
    missing_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        const TexturePtr& tex = it->second;
        // The reference matters: a copied pointer would raise the count to 2 and nothing would be
        // erased. An empty sourcePath means the pixels could not be read again.
        if (tex.use_count() == 1 && !tex->sourcePath.empty())
            it = textures_.erase(it);
        else
            ++it;
    }
}

// The returned pointers count as uses, so removeUnusedTextures erases none of these while the
// vector lives.
std::vector<TexturePtr> TextureCache::allTextures() const {
    std::vector<TexturePtr> all;
    all.reserve(textures_.size());
    for (auto& [name, tex] : textures_) all.push_back(tex);
    return all;
}

}  // namespace ember
