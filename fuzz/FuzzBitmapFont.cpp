// BMFont text files (.fnt): the parser, then every lookup a label makes while laying out text.
#include <cstdlib>

#include "engine/base/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    std::string_view text = fuzzsupport::bytesOf(data, size);
    std::string error;
    std::shared_ptr<ember::BitmapFont> font = ember::parseBitmapFont(text, &error);
    std::vector<uint32_t> codepoints = ember::decodeUtf8(text.substr(0, 256));
    if (!font) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    uint32_t previous = 0;
    for (uint32_t cp : codepoints) {
        font->glyph(cp);
        font->kerning(previous, cp);
        previous = cp;
    }
    return 0;
}
