/*
 * Turns a font name into a shared, parsed font whose page images come from TextureCache. Successes
 * and failures go into one map, a failure as a null pointer, so a repeated request ends at the
 * first lookup.
 */
#include "engine/render/FontCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace ember {

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

BitmapFontPtr FontCache::font(const std::string& fileName) {
    if (auto it = fonts_.find(fileName); it != fonts_.end()) return it->second;
    BitmapFontPtr result;
    std::string path = FileUtils::shared().fullPathForFilename(fileName);
    auto text = path.empty() ? std::nullopt : FileUtils::shared().readFile(path);
    if (!text) {
        logFormat("ember: font not found: %s", fileName.c_str());
    } else {
        std::string error;
        auto font = parseBitmapFont(*text, &error);
        if (!font) {
            logFormat("ember: font unreadable: %s (%s)", fileName.c_str(), error.c_str());
        } else {
            font->fileName = fileName;
            // Page images sit beside the .fnt file.
            std::string dir;
            // The slash stays in the prefix: "fonts/a.fnt" gives "fonts/", and a path without one
            // leaves it empty.
            if (auto slash = path.rfind('/'); slash != std::string::npos) dir = path.substr(0, slash + 1);
            // An empty page name still takes a slot, so pages and pageFiles keep matching indices.
            for (auto& page : font->pageFiles)
                font->pages.push_back(page.empty() ? nullptr : TextureCache::shared().addImage(dir + page));
            result = font;
        }
    }
    fonts_.emplace(fileName, result);  // a failure is remembered too: one log line per name
    return result;
}

void FontCache::removeAll() { fonts_.clear(); }

void FontCache::removeUnusedFonts() {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A count of 1 is the map's own reference. Fonts hold their pages, so run this before
        // TextureCache::removeUnusedTextures, or those pages still count as used.
        if (it->second && it->second.use_count() == 1)
            it = fonts_.erase(it);
        else
            ++it;
    }
}

}  // namespace ember
