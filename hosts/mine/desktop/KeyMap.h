// The window's keys as the game's own key codes (engine/scene/Keys.h): the arrows, Tab and
// Shift+Tab, Enter (either) and Space, F and D. Escape is the back key, apart.
#pragma once
#include <SDL_keycode.h>

#include <optional>

#include "engine/scene/Keys.h"

namespace minehost {

// The game's key for a key pressed with these modifiers, or nothing for a key it does not use.
// A held key repeats only where a repeat means something: the arrows.
std::optional<ember::Key> gameKeyOf(SDL_Keycode key, Uint16 modifiers, bool repeat);

}  // namespace minehost
