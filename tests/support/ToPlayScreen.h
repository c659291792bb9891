// The script lines that take a freshly launched game to the play screen of a mode, the way a
// player gets there. Every whole-flow test that plays a stage starts with these lines, so that the
// way to the board is written in one place and changes in one place when the screens before it do.
#pragma once
#include <string>

namespace testflow {

// From the launch to the running title menu: the logo (0.5 s), then the fade (0.5 s), with a
// little to spare.
inline std::string toTitleMenu() { return "wait 1.2\n"; }

// A point inside the title menu's button of a mode (1 EASY, 2 NORMAL, 3 HARD, 4 CRAZY). The HARD
// point lies inside the button both where it stands centred (CRAZY locked) and left of centre.
inline std::string modeButtonTap(int mode) {
    switch (mode) {
        case 2: return "tap 595 669\n";
        case 3: return "tap 300 529\n";
        case 4: return "tap 595 529\n";
        default: return "tap 215 669\n";
    }
}

// mode: 1 EASY, 2 NORMAL, 3 HARD, 4 CRAZY. The lines go through the splash and tap the mode's
// button on the title menu; one frame later the play screen is running (its heading and buttons
// still sliding in for 0.3 s). The title menu must offer the mode and take the tap: CRAZY needs
// the store to have it unlocked ("KEY_OPEN_LV0" = 1), and a due review prompt ("GameOverCnt" = 20)
// covers the menu until it is answered.
inline std::string toPlayScreen(int mode = 1) { return toTitleMenu() + modeButtonTap(mode) + "frames 1\n"; }

}  // namespace testflow
