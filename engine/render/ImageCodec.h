// PNG decoding and PNG/JPEG encoding of RGBA8 pictures (top row first), through libpng and
// libjpeg-turbo: the codecs every platform the game ships on can have, with no window system.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ember {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, row 0 at the top
};

// Largest image side decoded; a bigger one is a damaged header (the decoder would first try to
// allocate all of its pixels), and no texture of that size could be drawn anyway.
constexpr uint32_t kMaxImageSide = 8192;

// Any PNG (palette, grey, 16-bit, interlaced) as RGBA8. nullopt when the bytes are not a PNG,
// are damaged, or claim more than kMaxImageSide a side; `why` then says which ("is not a PNG",
// "claims WxH pixels, …", "is damaged (…)").
std::optional<DecodedImage> decodePng(const std::string& bytes, std::string* why = nullptr);

// Encoded file bytes; empty (with `why`) when the pixels do not fit the size or encoding failed.
std::string encodePng(int width, int height, const uint8_t* rgba, std::string* why = nullptr);
// JPEG has no alpha: the colour is written as it is. Quality 1..100.
std::string encodeJpeg(int width, int height, const uint8_t* rgba, int quality, std::string* why = nullptr);

}  // namespace ember
