// UTF-8 to code points and back, for collecting the characters a font must hold.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace assets {

// Decodes `text`; a malformed byte becomes U+FFFD so it shows up as a missing glyph.
std::vector<char32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(char32_t codepoint);
// Code points of every text, without line breaks and tabs.
std::set<char32_t> codepointsOf(const std::vector<std::string>& texts);

}  // namespace assets
