// The lines of the play screen's popups, composed from the localised texts. No screen needed:
// the popup layer lays these lines out, tests read them directly.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace popuptext {

// The localised text of a key (the game passes LocalizedText; tests pass a table).
using Lookup = std::function<std::string(const char* key)>;

// "EASY", "NORMAL", "HARD" for modes 1 to 3; any other mode is CRAZY.
const char* modeName(int mode);

// Hint popup lines, top to bottom. kind 1 consent, 2 no video now, 4 nothing to hint: the
// dictionary lines of the kind; 3 wait: two lines around secondsLeft (in front of the first
// line's text in Japanese, inside the second line in other languages). Any other kind: none.
std::vector<std::string> hintLines(int kind, bool japanese, int secondsLeft, const Lookup& text);

// The four lines of an achievement popup: mode and "unlocked", the heading, the achievement's
// name, and the points it pays.
std::vector<std::string> achievementLines(int mode, bool japanese, const std::string& name, int points,
                                          const Lookup& text);

}  // namespace popuptext
