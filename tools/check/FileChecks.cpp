// Every image, font and sound the game names must exist and be of its kind; board pieces must be
// one panel square and the buttons must fit the layouts that place them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "check/AssetChecks.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/BitmapFont.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"
#include "kit/PngInfo.h"
#include "rules/DesignSize.h"
#include "rules/Layout.h"
#include "rules/Modes.h"
#include "rules/TitleMenu.h"

namespace assets {

namespace {

constexpr int kPanel = board::kPanelPitch;
// Cut to whole pixels so that the sizes can be compared with, and printed beside, the integer
// sizes of PNG files.
constexpr int kDesignW = static_cast<int>(design::kWidth), kDesignH = static_cast<int>(design::kHeight);

// The title menu lays the open modes two a row in the table's order: with and without the modes a
// review unlocks, the two buttons of every row must fit the design area's width side by side.
void checkModeButtonRows(const std::string& dir, Problems& out) {
    for (bool reviewWritten : {false, true}) {
        // The list of open modes can change with the review, and with it which buttons become
        // neighbours, so both lists are paired afresh.
        const std::vector<const modes::Mode*> open = modes::openRows(reviewWritten);
        // Pairs are 0 with 1, 2 with 3 and so on. With three open modes the last one has no
        // neighbour and the condition i + 1 < size leaves it out.
        for (size_t i = 0; i + 1 < open.size(); i += 2) {
            // A button whose size cannot be read drops its pair from this test; the width rule
            // needs both sizes.
            auto left = readPngSize(dir + "/" + open[i]->titleButton);
            auto right = readPngSize(dir + "/" + open[i + 1]->titleButton);
            if (left && right && left->width + right->width + titlemenu::kPairGap > design::kWidth)
                out.push_back(std::string(open[i]->titleButton) + " and " + open[i + 1]->titleButton +
                              " are too wide to stand side by side");
        }
    }
}

// Judges by the first three bytes alone: either an ID3 tag or the start of an MPEG frame. The rest
// of the file is not decoded.
bool looksLikeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), 3);
    // A file that did not open or holds fewer than three bytes ends here, since the read then sets
    // the stream's fail state.
    if (!in) return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    // A frame starts with eleven set bits, which are all of the first byte and the top three of
    // the second. FF FB passes because FB & E0 is E0; FF D8, the start of a JPEG, fails because D8
    // & E0 is C0.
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
    // Missing keys are reported one by one without returning, so the texture is still checked in
    // the same run.
    for (const char* key : {"maxParticles", "particleLifespan", "speed", "emitterType", "startParticleSize"})
        if (!root.find(key)) out.push_back(name + ": key " + std::string(key) + " is missing");
    const ember::ParticleConfig config = ember::particleConfigFromPlist(root, name);
    // Embedded data takes precedence: the texture's file name is looked at only when nothing is
    // embedded.
    if (!config.textureImageData.empty()) {
        // The data passes through up to three steps: base64 decoding if it is marked so, inflating
        // if it is compressed, then reading the PNG size. A failure at any step leaves no usable
        // image and ends in the same message.
        auto raw = config.textureImageDataIsBase64 ? ember::decodeBase64(config.textureImageData)
                                                   : std::optional<std::string>(config.textureImageData);
        auto image = raw ? ember::inflateIfCompressed(*raw) : std::nullopt;
        if (!image || !pngSizeOf(*image)) out.push_back(name + ": its embedded texture does not decode to a PNG");
    } else if (config.textureFileName.empty() || !std::filesystem::exists(dir + "/" + config.textureFileName)) {
        out.push_back(name + ": its texture \"" + config.textureFileName + "\" is missing and none is embedded");
    }
}

}  // namespace

void checkNamedFiles(const std::string& dir, Problems& out) {
    auto images = imageNames();
    // The particle texture is not taken from imageNames, so it is added to go through the same two
    // tests.
    images.push_back(particleTextureName());
    for (const auto& name : images) {
        const std::string path = dir + "/" + name;
        if (!std::filesystem::exists(path)) {
            out.push_back("image " + name + " is missing");
            continue;
        }
        if (!readPngSize(path)) out.push_back("image " + name + " is not a PNG file");
    }
    for (const auto& name : panelImageNames()) {
        // Without a readable size there is nothing to compare, so such a file is passed over here.
        auto size = readPngSize(dir + "/" + name);
        if (size && (size->width != kPanel || size->height != kPanel))
            out.push_back("image " + name + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          ", board pieces are " + std::to_string(kPanel) + " x " + std::to_string(kPanel));
    }
    checkModeButtonRows(dir, out);
    for (const char* screen : {"bg01.png", "bg02.png"}) {
        auto size = readPngSize(dir + "/" + screen);
        // Larger backgrounds are accepted; only one that falls short in width or height is a
        // problem.
        if (size && (size->width < kDesignW || size->height < kDesignH))
            out.push_back(std::string("image ") + screen + " does not cover the " + std::to_string(kDesignW) + " x " +
                          std::to_string(kDesignH) + " design area");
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
            // Pages can be checked only for a font that parsed, because their names and the
            // expected size come from it.
            continue;
        }
        if (font->pageFiles.empty()) out.push_back("font " + name + ": it names no page");
        for (const auto& page : font->pageFiles) {
            if (page.empty()) {
                out.push_back("font " + name + ": a page has no file name");
                continue;
            }
            // Glyph positions in the font are pixels on a page of the declared size, so a page
            // image of any other size would not match them.
            auto size = readPngSize(dir + "/" + page);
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

    // The effect table may give entry 9 any count from 1 to 6, so the files for each count are
    // read, not just those for the count now in the table. Files that do not exist are passed over
    // by checkParticleFile, so an unused count needs none.
    for (int systems = 1; systems <= 6; ++systems)
        for (const auto& file : fireworksFileNames(9, systems)) checkParticleFile(dir, file, out);
}

}  // namespace assets
