// UTF-8 decoding, shared by the labels and by the asset checks that must see each text exactly
// as a label will.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

// Code points of `text`. Each malformed piece becomes one U+FFFD: a byte that cannot start a
// character, and the longest start of a character that is cut off (by the end of the text or by
// a byte that cannot continue it). Overlong forms, surrogates and values past U+10FFFF are
// malformed too. A character after a malformed piece is never lost.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// `text` as valid UTF-8: every byte of a malformed piece (the pieces decodeUtf8 replaces) is
// written as the four characters "\xHH", everything else is kept as it is. For text quoted from
// outside (a damaged file named in the log) that must land in a UTF-8 document.
std::string escapeInvalidUtf8(std::string_view text);

}  // namespace ember
