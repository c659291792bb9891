// Mouse positions to design units: the window's conversion to frame pixels, then the same
// show-all mapping the library gives every finger (nothing in the letterbox bars).
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/sdl/SdlGlWindow.h"

namespace minehost {
namespace {

struct MouseCase {
    const char* name;
    int windowW, windowH, frameW, frameH;
    ember::Vec2 mouse;
    std::optional<ember::Vec2> expected;
};

TEST(DesktopMouse, LandsInDesignUnitsOrNowhereInTheBars) {
    auto& director = ember::Director::shared();
    director.setDesignResolutionSize(810, 1438);
    const MouseCase cases[] = {
        // A high-DPI window: 540x960 units over a 1080x1920 pixel frame (bars of ~1 px top and bottom).
        {"centre", 540, 960, 1080, 1920, {270, 480}, ember::Vec2(405, 719)},
        {"bottom left corner of the design", 540, 960, 1080, 1920, {0, 959.f}, ember::Vec2(0, 0)},
        // A wide window: the design area is 405 wide in the middle, bars left and right.
        {"left bar", 1000, 719, 1000, 719, {100, 300}, std::nullopt},
        {"right bar", 1000, 719, 1000, 719, {900, 300}, std::nullopt},
        {"inside the wide window", 1000, 719, 1000, 719, {500, 359.5f}, ember::Vec2(405, 719)},
    };
    for (const MouseCase& c : cases) {
        director.setFrameSize({static_cast<float>(c.frameW), static_cast<float>(c.frameH)});
        auto got = director.frameToDesign(ember::windowToFramePixels(c.mouse, c.windowW, c.windowH, c.frameW, c.frameH));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, 1.0) << c.name;
        EXPECT_NEAR(got->y, c.expected->y, 1.0) << c.name;
    }
}

}  // namespace
}  // namespace minehost
