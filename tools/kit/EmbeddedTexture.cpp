/*
 * Packs image bytes into text in two steps: gzipBytes compresses them in memory, then base64 turns
 * the binary result into plain ASCII that can stand inside a property list.
 */
#include "kit/EmbeddedTexture.h"

#include <zlib.h>

#include <cstdint>

namespace assets {

std::string gzipBytes(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // +16: gzip header, mtime 0
    // The bound is asked for after deflateInit2 because it depends on those settings. It leaves
    // room for the whole output, so one deflate call with Z_FINISH is enough and no loop is
    // needed.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

namespace {

// Each group of three bytes becomes 24 bits and then four 6-bit table indexes; missing bytes count
// as zero and show as '='. The single byte 'M' (0x4D) gives indexes 19 and 16, so "TQ==".
std::string base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over the
        // other bits.
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += i + 1 < bytes.size() ? table[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

}  // namespace

std::string embedTexture(const std::string& imageBytes) { return base64(gzipBytes(imageBytes)); }

}  // namespace assets
