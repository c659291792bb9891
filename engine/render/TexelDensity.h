// How many texels an image gets on the GPU for the screen that shows it. The art is drawn at the
// design resolution; a frame that shows the design area at half size or less needs only a half
// (a quarter, …) of its pixels in each direction, so an image is reduced by a power of two that
// never leaves fewer texels than screen pixels. Sizes in design units (sprite rectangles, label
// metrics, hit tests) do not change: only the density of what backs them does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ember {

// Reduction steps at most (1/8 of the design pixels a side): below that an image would be drawn
// from too few texels to read, whatever the frame.
constexpr int kMaxTexelReduction = 3;

// The reduction step for a frame that shows one design unit as `viewScale` pixels: the largest k
// with 2^-k >= viewScale (0 at a scale of 1 or more; 1 from one half down to just over a quarter).
int texelReductionForScale(float viewScale);

// Texels a side of an image of `designPixels` at reduction step `k` (rounded up: a last texel
// covers what is left of the image).
int reducedSide(int designPixels, int k);

// The image averaged over blocks of 2^k x 2^k pixels (premultiplied RGBA8 in, premultiplied RGBA8
// out, reducedSide() a side). Blocks that reach past the image's last row or column repeat its
// edge pixels, so a partial last texel holds the image's own edge colour.
std::vector<uint8_t> reduceImage(const uint8_t* rgba, int width, int height, int k);

// True when every pixel's alpha is 255.
bool isOpaque(const uint8_t* rgba, size_t pixels);

// RGBA8 to RGB8 (the alpha dropped), for an opaque image the driver can hold in three bytes.
std::vector<uint8_t> dropAlpha(const uint8_t* rgba, size_t pixels);

}  // namespace ember
