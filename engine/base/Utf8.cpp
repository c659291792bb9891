#include "engine/base/Utf8.h"

#include <cstdio>

namespace ember {
namespace {

struct Piece {
    uint32_t codePoint;  // U+FFFD when malformed
    size_t length;       // bytes taken, at least 1
    bool wellFormed;
};

// The character (or the malformed piece) that starts at s[i].
Piece pieceAt(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return {lead, 1, true};
    // The second byte's range depends on the lead: this keeps out overlong forms,
    // surrogates (U+D800..U+DFFF) and values past U+10FFFF.
    int extra;
    uint32_t cp;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0xFFFD, 1, false};
    }
    size_t next = i + 1;
    for (int k = 0; k < extra; ++k, ++next) {
        if (next >= s.size()) return {0xFFFD, next - i, false};
        const auto cc = static_cast<unsigned char>(s[next]);
        // A cut piece is malformed as a whole; what follows resumes at the byte that cut it.
        if (cc < low || cc > high) return {0xFFFD, next - i, false};
        cp = (cp << 6) | (cc & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {cp, next - i, true};
}

}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Piece p = pieceAt(s, i);
        out.push_back(p.codePoint);
        i += p.length;
    }
    return out;
}

std::string escapeInvalidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Piece p = pieceAt(s, i);
        if (p.wellFormed) {
            out.append(s.substr(i, p.length));
        } else {
            for (size_t k = 0; k < p.length; ++k) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(s[i + k]));
                out += hex;
            }
        }
        i += p.length;
    }
    return out;
}

}  // namespace ember
