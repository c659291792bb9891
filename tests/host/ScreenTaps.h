// Script lines that tap the screens' buttons where they stand once they have slid in (design
// units; the host keeps 120 units free for its banner). Every whole-flow test taps them through
// these, so a button that moves is moved here once.
#pragma once
#include <string>

namespace hosttest {

// ---- the play screen and its popups ---------------------------------------------------------
inline const std::string kTapHint = "tap 405 1258\n";
inline const std::string kTapPause = "tap 690 182\n";
inline const std::string kTapFlagToggle = "tap 405 182\n";
// The consent popup's answers.
inline const std::string kTapYes = "tap 555 519\n";
inline const std::string kTapNo = "tap 255 519\n";
// The pause popup's two ways out.
inline const std::string kTapBackToGame = "tap 405 809\n";
inline const std::string kTapBackToTitle = "tap 405 629\n";
// The first open tap, at the centre of the board, once the buttons have slid in.
inline const std::string kFirstTap = "frames 30\ntap 405 719\nframes 2\n";

// ---- the title menu, and the return button of the record and how-to screens --------------------
inline const std::string kTapRecord = "tap 405 389\nframes 1\n";
inline const std::string kTapHowTo = "tap 275 180\nframes 1\n";
inline const std::string kTapRecommend = "tap 405 180\nframes 1\n";
inline const std::string kTapSound = "tap 535 180\nframes 1\n";
inline const std::string kTapReturn = "tap 105 170\nframes 1\n";

}  // namespace hosttest
