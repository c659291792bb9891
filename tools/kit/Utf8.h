// Code points back to UTF-8, and the set of characters a font must hold. Decoding is the
// labels' own (engine/base/Utf8.h), so a text is checked as it will be shown.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace assets {

std::string encodeUtf8(char32_t codepoint);
// Code points of every text as a label decodes them, without line breaks and tabs.
std::set<char32_t> codepointsOf(const std::vector<std::string>& texts);

}  // namespace assets
