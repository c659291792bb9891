/*
 * Works out how far an image can be halved for a view scale, then averages its pixels down to that
 * size. The step from texelReductionForScale() is the k that reducedSide() and reduceImage() take,
 * with 2^k as the block side. The functions share no state, and the pixel functions return new
 * buffers and leave their input alone.
 */
#include "engine/render/TexelDensity.h"

#include <algorithm>
#include <cmath>

namespace ember {

int texelReductionForScale(float viewScale) {
    // Written as a negated test so that NaN, like zero and negative scales, gives no reduction.
    if (!(viewScale > 0) || viewScale >= 1) return 0;
    // A little slack so that exactly one half (a 405 x 719 frame) is one step, not a float away.
    const int k = static_cast<int>(std::floor(std::log2(1.0 / viewScale) + 1e-4));
    // A scale of 0.3 gives floor(1.74) = 1; 0.05 gives 4, held to 3.
    return std::clamp(k, 0, kMaxTexelReduction);
}

int reducedSide(int designPixels, int k) {
    if (designPixels <= 0) return 0;
    const int f = 1 << k;
    return (designPixels + f - 1) / f;
}

std::vector<uint8_t> reduceImage(const uint8_t* rgba, int width, int height, int k) {
    const int f = 1 << k;
    const int w = reducedSide(width, k), h = reducedSide(height, k);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // Adding half the count makes the truncating division round: over 4 pixels a sum of 1 gives 0,
    // a sum of 2 gives 1.
    const unsigned count = static_cast<unsigned>(f * f), half = count / 2;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < f; ++dy) {
                const int sy = std::min(ty * f + dy, height - 1);
                for (int dx = 0; dx < f; ++dx) {
                    const int sx = std::min(tx * f + dx, width - 1);
                    const uint8_t* p = rgba + (static_cast<size_t>(sy) * width + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            uint8_t* o = &out[(static_cast<size_t>(ty) * w + tx) * 4];
            // Rounded to nearest; premultiplied colour stays <= alpha since each sum is.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + half) / count);
        }
    return out;
}

bool isOpaque(const uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

std::vector<uint8_t> dropAlpha(const uint8_t* rgba, size_t pixels) {
    std::vector<uint8_t> out(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        out[i * 3] = rgba[i * 4];
        out[i * 3 + 1] = rgba[i * 4 + 1];
        out[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return out;
}

}  // namespace ember
