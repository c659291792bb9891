#include "engine/base/Utf8.h"

namespace ember {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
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
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t next = i + 1;
        bool whole = true;
        for (int k = 0; k < extra; ++k, ++next) {
            if (next >= s.size()) {
                whole = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(s[next]);
            if (cc < low || cc > high) {
                whole = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
            low = 0x80;
            high = 0xBF;
        }
        // A cut piece is replaced as a whole; decoding resumes at the byte that cut it.
        out.push_back(whole ? cp : 0xFFFD);
        i = next;
    }
    return out;
}

}  // namespace ember
