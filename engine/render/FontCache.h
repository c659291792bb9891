// Bitmap fonts by file name: read, parsed and their pages loaded once.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/render/BitmapFont.h"

namespace ember {

class FontCache {
public:
    static FontCache& shared();
    // Reads, parses and loads the pages once per file name; nullptr (one log line per name)
    // when the font is missing or unreadable.
    BitmapFontPtr font(const std::string& fileName);
    void removeAll();

private:
    std::unordered_map<std::string, BitmapFontPtr> fonts_;
};

}  // namespace ember
