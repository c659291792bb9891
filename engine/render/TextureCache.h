// Decoded images keyed by file name. The first request for a name finds the file through
// FileUtils, decodes it (libpng) into RGBA8 and keeps it; later requests are a hash
// lookup. A name that cannot be found or decoded logs one line the first time and answers
// nullptr from then on without touching the disk again (until removeAll).
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"

namespace ember {

class TextureCache {
public:
    static TextureCache& shared();

    TexturePtr addImage(const std::string& fileName);
    // An already decoded image under a name of the caller's choice (render targets, tests).
    void addTexture(const std::string& key, TexturePtr texture);
    TexturePtr textureForKey(const std::string& fileName) const;
    void removeAll();
    // Lets go of the images read from a file that nothing but the cache holds (a screen's once its
    // screen has gone), their GPU copies with them; a later request decodes the file again. Images
    // made in memory stay.
    void removeUnusedTextures();
    // Every texture held, e.g. to upload them again after the GL context was lost.
    std::vector<TexturePtr> allTextures() const;

    // Decodes PNG bytes; nullptr (and one log line naming `name`) when they are not an image.
    static TexturePtr decode(const std::string& name, const std::string& bytes);
    // Decodes a texture's pixels from its source file again (after they were let go); false when
    // it has no file or the file no longer decodes to the same size.
    static bool reloadPixels(Texture& texture);

private:
    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_set<std::string> missing_;
};

}  // namespace ember
