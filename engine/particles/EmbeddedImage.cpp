/*
 * Turns the text of an embedded image back into bytes in two independent steps, base64 first and
 * gzip or zlib second. The second step looks at the leading bytes and passes anything without a
 * known header through, so a caller can chain both without knowing how the image was packed.
 * Either step gives nullopt on failure rather than partial output.
 */
#include "engine/particles/EmbeddedImage.h"

#include <zlib.h>

#include <cstdint>

namespace ember {

std::optional<std::string> decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding) return std::nullopt;  // a stray character, or data after padding
        // Four characters make 24 bits: "TWFu" has values 19, 22, 5 and 46, which come out as the
        // bytes 77, 97, 110 ("Man").
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>(bits >> 16));
            out.push_back(static_cast<char>(bits >> 8));
            out.push_back(static_cast<char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character carries 6 bits, too few for a byte. Two carry 12, of which the
    // low 4 are dropped: "TQ" gives 1232 >> 4 = 77.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<char>(bits >> 10));
        out.push_back(static_cast<char>(bits >> 2));
    }
    return out;
}

std::optional<std::string> inflateIfCompressed(std::string_view bytes, size_t maxBytes) {
    auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    bool gzip = bytes.size() >= 2 && b(0) == 0x1f && b(1) == 0x8b;
    // A zlib header has 8 (deflate) in its low nibble and is a multiple of 31 as a big-endian
    // pair: 0x789C = 30876 = 31 * 996.
    bool zlib = bytes.size() >= 2 && (b(0) & 0x0f) == 8 && ((b(0) << 8) | b(1)) % 31 == 0;
    if (!gzip && !zlib) return std::string(bytes);

    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;  // +32: either header
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Checked after each chunk, so output passes the limit by at most one chunk before it is
        // given up, even when the stream has just ended.
        if (out.size() > maxBytes) rc = Z_MEM_ERROR;
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_BUF_ERROR;  // input ended early
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace ember
