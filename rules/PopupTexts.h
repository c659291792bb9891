// The lines of the play screen's popups, composed from the localised texts. No screen needed:
// the popup layer lays these lines out, tests read them directly.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace popuptext {

// The localised text of a key (the game passes LocalizedText; tests pass a table).
using Lookup = std::function<std::string(const char* key)>;

// The mode's name in the mode table ("EASY" … "CRAZY"); a number of no mode reads as CRAZY.
const char* modeName(int mode);

// Kinds of hint popup (the game manager's m_hintKind).
enum HintKind : int {
    kHintConsent = 1,      // the consent request of a new player
    kHintNoVideo = 2,      // no network or no video in stock
    kHintWait = 3,         // the wait before the next video, with the seconds left
    kHintNothingLeft = 4,  // no hidden mine is left to flag
};

// Hint popup lines, top to bottom. Consent, no video and nothing left: the dictionary lines of
// the kind; wait: two lines around secondsLeft (in front of the first line's text in Japanese,
// inside the second line in other languages, its unit in the singular for 1). Any other kind: none.
std::vector<std::string> hintLines(int kind, bool japanese, int secondsLeft, const Lookup& text);

// The four lines of an achievement popup: mode and "unlocked", the heading, the achievement's
// name, and the points it pays.
std::vector<std::string> achievementLines(int mode, bool japanese, const std::string& name, int points,
                                          const Lookup& text);

}  // namespace popuptext
