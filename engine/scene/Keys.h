// The keys a host sends the game (besides the back key): our own codes, the same on every host.
// A phone host sends them from a keyboard or a d-pad, the desktop window maps its keys to them,
// and the headless script names them (`key NAME`). The numbers are what a host passes to
// EmberRenderer.nativeKeyDown; they never change meaning.
#pragma once
#include <optional>

namespace ember {

enum class Key : int {
    Up = 1,        // arrow keys, a d-pad
    Down = 2,
    Left = 3,
    Right = 4,
    Next = 5,      // Tab: the next button
    Previous = 6,  // Shift+Tab: the one before
    Select = 7,    // Enter, Space, a d-pad's centre: the focused button, or open the panel
    Flag = 8,      // F: flag the panel under the board cursor
    Chord = 9,     // D: the chord on the number under the board cursor
};

// The key of a code, or nothing for a code that is none of them.
inline std::optional<Key> keyFromCode(int code) {
    if (code < static_cast<int>(Key::Up) || code > static_cast<int>(Key::Chord)) return std::nullopt;
    return static_cast<Key>(code);
}

inline bool isArrow(Key key) { return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right; }

}  // namespace ember
