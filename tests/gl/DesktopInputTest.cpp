// Mouse positions to design units: the window's conversion to frame pixels, then the same
// show-all mapping the library gives every finger (nothing in the letterbox bars); the window's
// keys as the game's key codes.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/sdl/SdlGlWindow.h"
#include "hosts/mine/desktop/KeyMap.h"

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

// The keys a desktop player plays with, as the game's codes; held keys repeat only as arrows; a
// key with Ctrl or Alt is the desktop's shortcut; the rest of the keyboard is not the game's.
TEST(DesktopKeys, MapToTheGamesKeysOnlyWhereTheGameUsesThem) {
    using ember::Key;
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        bool repeat;
        std::optional<Key> expected;
    };
    const Case cases[] = {
        {SDLK_UP, 0, false, Key::Up},         {SDLK_DOWN, 0, true, Key::Down},
        {SDLK_LEFT, 0, false, Key::Left},     {SDLK_RIGHT, KMOD_SHIFT, false, Key::Right},
        {SDLK_TAB, 0, false, Key::Next},      {SDLK_TAB, KMOD_LSHIFT, false, Key::Previous},
        {SDLK_RETURN, 0, false, Key::Select}, {SDLK_KP_ENTER, 0, false, Key::Select},
        {SDLK_SPACE, 0, false, Key::Select},  {SDLK_SPACE, 0, true, std::nullopt},
        {SDLK_f, 0, false, Key::Flag},        {SDLK_f, KMOD_LCTRL, false, std::nullopt},
        {SDLK_d, 0, false, Key::Chord},       {SDLK_d, 0, true, std::nullopt},
        {SDLK_TAB, KMOD_LALT, false, std::nullopt}, {SDLK_a, 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(gameKeyOf(c.key, c.mod, c.repeat), c.expected) << c.mod << " " << c.repeat;
    }
}

}  // namespace
}  // namespace minehost
