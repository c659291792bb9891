// Particle description files of the stage-clear fireworks, in the usual particle-designer keys.
// The spark texture is named (textureFileName) and also embedded (textureImageData: gzip, then
// base64), so a loader can use either.
#include <plist/plist.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "data/Tables.h"
#include "kit/AssetNames.h"
#include "kit/EmbeddedTexture.h"
#include "kit/JsonFile.h"

namespace data {

namespace {

bool fail(const std::string& message) {
    std::fprintf(stderr, "make_data: %s\n", message.c_str());
    return false;
}

// Keys that particle loaders read as integers.
const std::set<std::string> kIntegerKeys = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"};

}  // namespace

// Files are written one by one inside the loop, so an error in a later entry leaves the earlier
// files on disk.
bool makeParticleFiles(const std::string& srcDir, const std::string& outDir) {
    std::string error;
    const std::string source = srcDir + "/particles/fireworks09.json";
    auto doc = assets::readJson(source, error);
    if (!doc) return fail(error);
    // The texture comes from the output directory, not from the sources. It is encoded once and
    // the same string goes into each file.
    const auto texturePath = outDir + "/" + assets::particleTextureName();
    auto texture = assets::readWholeFile(texturePath);
    if (!texture) return fail("cannot read " + texturePath + " (run make_images first)");
    const std::string embedded = assets::embedTexture(*texture);

    // picojson gives a null value for a missing key, so this test catches an absent member as well
    // as one of the wrong type, before get<picojson::object>() is used on it.
    if (!doc->get("common").is<picojson::object>() || !doc->get("files").is<picojson::object>())
        return fail(source + ": needs the objects 'common' and 'files'");
    for (const auto& [file, overrides] : doc->get("files").get<picojson::object>()) {
        // Built afresh for each file so that one file's overrides do not reach the next. Common
        // values go in first and overrides replace them by key: common a=1, b=2 with override b=5
        // gives a=1, b=5.
        std::map<std::string, double> values;
        for (const auto& [key, v] : doc->get("common").get<picojson::object>()) {
            if (!v.is<double>()) return fail(source + ": common." + key + " is not a number");
            values[key] = v.get<double>();
        }
        if (!overrides.is<picojson::object>()) return fail(source + ": " + file + " is not an object");
        for (const auto& [key, v] : overrides.get<picojson::object>()) {
            if (!v.is<double>()) return fail(source + ": " + file + "." + key + " is not a number");
            values[key] = v.get<double>();
        }
        plist_t root = plist_new_dict();
        // JSON numbers arrive as doubles, so the integer keys are rounded to the nearest whole
        // number (2.6 becomes 3) and must not be negative. The dictionary takes ownership of each
        // item, and plist_free(root) releases them all.
        for (const auto& [key, v] : values)
            plist_dict_set_item(root, key.c_str(),
                                kIntegerKeys.count(key) ? plist_new_uint(static_cast<uint64_t>(std::llround(v)))
                                                        : plist_new_real(v));
        plist_dict_set_item(root, "configName", plist_new_string(file.c_str()));
        plist_dict_set_item(root, "textureFileName", plist_new_string(assets::particleTextureName().c_str()));
        plist_dict_set_item(root, "textureImageData", plist_new_string(embedded.c_str()));
        // The XML is a buffer of its own, so the tree can go before the write. It is freed before
        // the failure return, and freeing a null pointer does nothing.
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        plist_free(root);
        bool written = xml && assets::writeWholeFile(outDir + "/" + file, std::string(xml, length));
        std::free(xml);
        if (!written) return fail("cannot write " + file);
    }
    return true;
}

}  // namespace data
