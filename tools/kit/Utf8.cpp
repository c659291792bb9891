/*
 * Encodes single code points as UTF-8 and collects the distinct characters of a list of texts,
 * using the engine's decoder for the second task.
 */
#include "kit/Utf8.h"

#include "engine/base/Utf8.h"

namespace assets {

// Picks one to four bytes by size, without a range check, so the caller must pass a valid code
// point. U+3042 takes the three-byte branch and gives E3 81 82.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::set<char32_t> codepointsOf(const std::vector<std::string>& texts) {
    // The set drops repeats and keeps the code points in rising order.
    std::set<char32_t> set;
    for (const auto& text : texts)
        for (char32_t cp : ember::decodeUtf8(text))
            if (cp != '\n' && cp != '\r' && cp != '\t') set.insert(cp);
    return set;
}

}  // namespace assets
