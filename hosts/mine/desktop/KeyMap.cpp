/*
 * Turns a pressed SDL key into the game's key in two steps: the switch picks a candidate, then the
 * modifiers and auto-repeat can still turn it down.
 */
#include "hosts/mine/desktop/KeyMap.h"

namespace minehost {

std::optional<ember::Key> gameKeyOf(SDL_Keycode key, Uint16 modifiers, bool repeat) {
    std::optional<ember::Key> k;
    switch (key) {
    case SDLK_UP: k = ember::Key::Up; break;
    case SDLK_DOWN: k = ember::Key::Down; break;
    case SDLK_LEFT: k = ember::Key::Left; break;
    case SDLK_RIGHT: k = ember::Key::Right; break;
    case SDLK_TAB: k = (modifiers & KMOD_SHIFT) ? ember::Key::Previous : ember::Key::Next; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: k = ember::Key::Select; break;
    case SDLK_f: k = ember::Key::Flag; break;
    case SDLK_d: k = ember::Key::Chord; break;
    default: return std::nullopt;
    }
    // With Ctrl or Alt the key is the desktop's (a shortcut), not the game's.
    if (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    // The default case has returned already, so k holds a key here; with repeat set, F gives
    // nothing while Up still gives Up.
    if (repeat && !ember::isArrow(*k)) return std::nullopt;
    return k;
}

}  // namespace minehost
