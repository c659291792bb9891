// Decimal numbers read from text with '.' as the point whatever locale the process runs in.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace ember {

// The number at the start of `text`, read exactly as std::from_chars reads a double in its general
// form: an optional '-' (no '+', no spaces), then digits with an optional '.' and an optional
// exponent ("e", a sign, digits: taken only when digits follow), or "inf", "infinity", "nan" or
// "nan(letters, digits, _)" in any case. The rest of the text is left; *used (when given) is the
// length read. Nothing when the text does not start with a number, or when its value lies beyond
// a double (it would become an infinity, or zero from digits that are not all zero).
// It exists because a phone's C++ library has no std::from_chars for floating point.
std::optional<double> readDecimal(std::string_view text, std::size_t* used = nullptr);

}  // namespace ember
