// Every image, font and sound the game names must exist and be of its kind; board pieces must be
// 90 x 90 and the buttons must fit the layouts that place them.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "check/AssetChecks.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/BitmapFont.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"
#include "kit/PngInfo.h"

namespace assets {

namespace {

// Looks at the first three bytes only: either the "ID3" mark of a tag or the start of an MPEG
// frame. The rest of the file is not decoded.
bool looksLikeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), 3);
    // A file that cannot be opened or holds fewer than three bytes fails the read and counts as
    // not an MP3.
    if (!in) return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    // The sync is eleven set bits, the whole first byte and the top three of the second. FF FB
    // passes, as FB & E0 is E0; FF 1B fails, as 1B & E0 is 0.
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // MPEG frame sync
}

// The particle file reads as the fireworks read it, and names a texture that exists or embeds one
// that decodes.
void checkParticleFile(const std::string& dir, const std::string& name, Problems& out) {
    auto bytes = readWholeFile(dir + "/" + name);
    if (!bytes) return;  // its absence is reported by the effect table check
    const ember::PlistValue root = ember::parsePlistValue(*bytes);
    if (!root.asDict()) {
        out.push_back(name + ": not a property-list dictionary");
        return;
    }
    for (const char* key : {"maxParticles", "particleLifespan", "speed", "emitterType", "startParticleSize"})
        if (!root.find(key)) out.push_back(name + ": key " + std::string(key) + " is missing");
    const ember::ParticleConfig config = ember::particleConfigFromPlist(root, name);
    // Embedded data takes precedence: when there is any, the texture file name is not checked,
    // even if the data turns out not to decode.
    if (!config.textureImageData.empty()) {
        auto raw = config.textureImageDataIsBase64 ? ember::decodeBase64(config.textureImageData)
                                                   : std::optional<std::string>(config.textureImageData);
        // A failed base64 step leaves raw empty, which carries on into image, so every way of
        // failing ends in the same single line below.
        auto image = raw ? ember::inflateIfCompressed(*raw) : std::nullopt;
        if (!image || !pngSizeOf(*image)) out.push_back(name + ": its embedded texture does not decode to a PNG");
    } else if (config.textureFileName.empty() || !std::filesystem::exists(dir + "/" + config.textureFileName)) {
        out.push_back(name + ": its texture \"" + config.textureFileName + "\" is missing and none is embedded");
    }
}

}  // namespace

void checkNamedFiles(const std::string& dir, Problems& out) {
    auto images = imageNames();
    images.push_back(particleTextureName());
    for (const auto& name : images) {
        const std::string path = dir + "/" + name;
        // Existence is tested first so that a missing file and a file of the wrong kind get
        // different lines, and a missing one gets only one.
        if (!std::filesystem::exists(path)) {
            out.push_back("image " + name + " is missing");
            continue;
        }
        if (!readPngSize(path)) out.push_back("image " + name + " is not a PNG file");
    }
    for (const auto& name : panelImageNames()) {
        auto size = readPngSize(dir + "/" + name);
        // A size that cannot be read is passed over here, so this line is only about pieces with
        // wrong dimensions.
        if (size && (size->width != 90 || size->height != 90))
            out.push_back("image " + name + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          ", board pieces are 90 x 90");
    }
    // EASY and NORMAL stand side by side, 40 apart, within the 810-wide design area.
    auto easy = readPngSize(dir + "/mine_button_easy.png");
    auto normal = readPngSize(dir + "/mine_button_normal.png");
    // Exactly 810 still fits: widths of 385 and 385 plus the gap of 40 pass, while 386 and 385
    // make 811 and are reported.
    if (easy && normal && easy->width + normal->width + 40 > 810)
        out.push_back("mine_button_easy.png and mine_button_normal.png are too wide to stand side by side");
    for (const char* screen : {"bg01.png", "bg02.png"}) {
        auto size = readPngSize(dir + "/" + screen);
        // Larger backgrounds are fine, but both sides must reach the design area; a wide image
        // that is too low is still reported.
        if (size && (size->width < 810 || size->height < 1438))
            out.push_back(std::string("image ") + screen + " does not cover the 810 x 1438 design area");
    }

    for (const auto& name : fontNames()) {
        auto text = readWholeFile(dir + "/" + name);
        if (!text) {
            out.push_back("font " + name + " is missing");
            continue;
        }
        std::string error;
        auto font = ember::parseBitmapFont(*text, &error);
        if (!font) {
            out.push_back("font " + name + ": " + error);
            continue;
        }
        // With no pages the loop below has nothing to test, so this case needs its own line.
        if (font->pageFiles.empty()) out.push_back("font " + name + ": it names no page");
        for (const auto& page : font->pageFiles) {
            if (page.empty()) {
                out.push_back("font " + name + ": a page has no file name");
                continue;
            }
            auto size = readPngSize(dir + "/" + page);
            // Glyph rectangles in the font count in pixels of a scaleW x scaleH page, so a page of
            // another size would no longer match them.
            if (!size) out.push_back("font " + name + ": page " + page + " is missing or not a PNG");
            else if (size->width != font->scaleW || size->height != font->scaleH)
                out.push_back("font " + name + ": page " + page + " is not scaleW x scaleH");
        }
    }

    for (const auto& name : soundNames()) {
        const std::string path = dir + "/" + name;
        if (!std::filesystem::exists(path)) out.push_back("sound " + name + " is missing");
        else if (!looksLikeMp3(path)) out.push_back("sound " + name + " is not an MP3 file");
    }

    // Goes through every system count from 1 to 6, not just the one the effect table holds for
    // entry 9. Files that are absent add no line here, because checkParticleFile returns early for
    // them.
    for (int systems = 1; systems <= 6; ++systems)
        for (const auto& file : fireworksFileNames(9, systems)) checkParticleFile(dir, file, out);
}

}  // namespace assets
