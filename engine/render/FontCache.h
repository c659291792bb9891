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
    // Lets go of the fonts no label holds any more (a screen's once it has gone), their pages with
    // them when nothing else shows those; a later request reads the font again. Names that could
    // not be read stay remembered (one log line per name).
    void removeUnusedFonts();

private:
    std::unordered_map<std::string, BitmapFontPtr> fonts_;
};

}  // namespace ember
