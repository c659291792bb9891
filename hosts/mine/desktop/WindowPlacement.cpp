/*
 * Writes a window placement as five integers on one line and reads it back, refusing text whose
 * shape or ranges are wrong.
 */
#include "hosts/mine/desktop/WindowPlacement.h"

#include <cstdio>

namespace minehost {
namespace {
constexpr int kSmallest = 16, kLargest = 8192;  // window units, as --frame takes them
constexpr int kFarthest = 100000;               // no desktop reaches further from its origin
}  // namespace

std::string formatPlacement(const WindowPlacement& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d", p.x, p.y, p.width, p.height, p.fullscreen ? 1 : 0);
    return text;
}

std::optional<WindowPlacement> parsePlacement(const std::string& text) {
    WindowPlacement p;
    int full = 0;
    char extra = 0;
    // Exactly five conversions must succeed: "10 20 405 480 0 x" makes six through extra and is
    // refused, while white space at the end is skipped and still makes five.
    if (std::sscanf(text.c_str(), "%d %d %d %d %d %c", &p.x, &p.y, &p.width, &p.height, &full, &extra) != 5)
        return std::nullopt;
    if (p.width < kSmallest || p.width > kLargest || p.height < kSmallest || p.height > kLargest) return std::nullopt;
    if (p.x < -kFarthest || p.x > kFarthest || p.y < -kFarthest || p.y > kFarthest) return std::nullopt;
    if (full != 0 && full != 1) return std::nullopt;
    p.fullscreen = full == 1;
    return p;
}

}  // namespace minehost
