// Decimal numbers read as std::from_chars reads them, through a stream of the classic locale.
#include "engine/base/DecimalText.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace ember {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNanPayload(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Whether `text` starts with the lower-case `word`, in any case.
bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// The length of "inf", "infinity", "nan" or "nan(...)" at the start of `text`; 0 for none.
std::size_t specialLength(std::string_view text, bool& isNan) {
    isNan = false;
    if (startsWithWord(text, "infinity")) return 8;
    if (startsWithWord(text, "inf")) return 3;
    if (!startsWithWord(text, "nan")) return 0;
    isNan = true;
    std::size_t end = 3;
    if (end < text.size() && text[end] == '(') {
        std::size_t i = end + 1;
        while (i < text.size() && isNanPayload(text[i])) ++i;
        if (i < text.size() && text[i] == ')') end = i + 1;
    }
    return end;
}

}  // namespace

std::optional<double> readDecimal(std::string_view text, std::size_t* used) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    const std::size_t signLength = negative ? 1 : 0;
    auto give = [&](double magnitude, std::size_t length) -> std::optional<double> {
        if (used) *used = signLength + length;
        return negative ? -magnitude : magnitude;
    };

    bool isNan = false;
    if (std::size_t length = specialLength(body, isNan))
        return give(isNan ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity(), length);

    // The mantissa: digits, a point, digits; at least one digit in all.
    std::size_t i = 0;
    std::size_t digits = 0;
    bool nonZero = false;
    auto takeDigits = [&] {
        for (; i < body.size() && isDigit(body[i]); ++i, ++digits) nonZero = nonZero || body[i] != '0';
    };
    takeDigits();
    if (i < body.size() && body[i] == '.') {
        ++i;
        takeDigits();
    }
    if (digits == 0) return std::nullopt;
    // The exponent counts only with digits of its own.
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        if (j < body.size() && isDigit(body[j])) {
            while (j < body.size() && isDigit(body[j])) ++j;
            i = j;
        }
    }
    if (!nonZero) return give(0.0, i);

    // The stream reads the checked digits with the classic locale's '.', whatever the global
    // locale says. Beyond a double's range it fails; libc++ also flags a subnormal result as out
    // of range while keeping its value, which from_chars takes as it is.
    std::istringstream in{std::string(body.substr(0, i))};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() && std::fpclassify(value) != FP_SUBNORMAL) return std::nullopt;
    if (value == 0 || std::isinf(value)) return std::nullopt;
    return give(value, i);
}

}  // namespace ember
