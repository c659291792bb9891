// The script lines that take a freshly launched game to the play screen of a mode, the way a
// player gets there. Every whole-flow test that plays a stage starts with these lines, so that the
// way to the board is written in one place and changes in one place when the screens before it do.
#pragma once
#include <string>

namespace testflow {

// mode: 1 EASY, 2 NORMAL, 3 HARD, 4 CRAZY. Today the launch opens the EASY play screen directly,
// so EASY needs no lines; the other modes are reached once the title menu exists.
inline std::string toPlayScreen(int mode = 1) {
    (void)mode;
    return "";
}

}  // namespace testflow
