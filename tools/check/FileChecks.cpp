// Every image, font and sound the game names must exist and be of its kind; board pieces must be
// 90 x 90 and the buttons must fit the layouts that place them.
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "check/AssetChecks.h"
#include "kit/AssetNames.h"
#include "kit/BmFont.h"
#include "kit/JsonFile.h"
#include "kit/PngInfo.h"

namespace assets {

namespace {

bool looksLikeMp3(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), 3);
    if (!in) return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // MPEG frame sync
}

// The particle file names a texture that exists, or embeds one.
void checkParticleFile(const std::string& dir, const std::string& name, Problems& out) {
    auto bytes = readWholeFile(dir + "/" + name);
    if (!bytes) return;  // its absence is reported by the effect table check
    plist_t root = nullptr;
    plist_from_xml(bytes->data(), static_cast<uint32_t>(bytes->size()), &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        out.push_back(name + ": not a property-list dictionary");
        if (root) plist_free(root);
        return;
    }
    for (const char* key : {"maxParticles", "particleLifespan", "speed", "emitterType", "startParticleSize"})
        if (!plist_dict_get_item(root, key)) out.push_back(name + ": key " + std::string(key) + " is missing");
    plist_t file = plist_dict_get_item(root, "textureFileName");
    plist_t data = plist_dict_get_item(root, "textureImageData");
    std::string texture;
    if (file && plist_get_node_type(file) == PLIST_STRING) {
        char* value = nullptr;
        plist_get_string_val(file, &value);
        texture = value ? value : "";
        std::free(value);
    }
    if (!data && (texture.empty() || !std::filesystem::exists(dir + "/" + texture)))
        out.push_back(name + ": its texture \"" + texture + "\" is missing and none is embedded");
    plist_free(root);
}

}  // namespace

void checkNamedFiles(const std::string& dir, Problems& out) {
    auto images = imageNames();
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
        auto size = readPngSize(dir + "/" + name);
        if (size && (size->width != 90 || size->height != 90))
            out.push_back("image " + name + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          ", board pieces are 90 x 90");
    }
    // EASY and NORMAL stand side by side, 40 apart, within the 810-wide design area.
    auto easy = readPngSize(dir + "/mine_button_easy.png");
    auto normal = readPngSize(dir + "/mine_button_normal.png");
    if (easy && normal && easy->width + normal->width + 40 > 810)
        out.push_back("mine_button_easy.png and mine_button_normal.png are too wide to stand side by side");
    for (const char* screen : {"bg01.png", "bg02.png"}) {
        auto size = readPngSize(dir + "/" + screen);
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
        auto font = parseBmFont(*text, error);
        if (!font) {
            out.push_back("font " + name + ": " + error);
            continue;
        }
        for (const auto& page : font->pages) {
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

    for (int systems = 1; systems <= 6; ++systems)
        for (const auto& file : fireworksFileNames(9, systems)) checkParticleFile(dir, file, out);
}

}  // namespace assets
