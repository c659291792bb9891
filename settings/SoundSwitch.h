// The sound-effects switch "key_sound_onoff": 0 off, any other value on. A fresh install is on
// (the first query stores 1). The title menu's toggle forwards here.
#pragma once

namespace soundswitch {

bool isOn();
// Flips the switch, then plays the button sound (heard only when sound was just switched on).
void toggle();

}  // namespace soundswitch
