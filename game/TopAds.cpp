// The title menu's advertisement operations, which every screen calls, and the sound switch.
#include "game/Top.h"

#include "platform/InterfaceJNI.h"
#include "settings/Init.h"
#include "settings/SoundSwitch.h"

void Top::InterSDisp() {
    if (!Init::getAdIntersCounter()) return;
    // Both store builds show it alike; a build answer other than 1 or 0 shows nothing.
    int build = InterfaceJNI::isAndroidPackageName();
    if ((build == 1 || build == 0) && InterfaceJNI::isNetConnected() == 1)
        InterfaceJNI::imobileInterSMenuAdDisp();
}

void Top::RectDisp() {
    if (InterfaceJNI::isNetConnected() == 1) InterfaceJNI::imobileAdRectReDisp();
}

void Top::changeBanner() {
    if (InterfaceJNI::isNetConnected() == 1 && InterfaceJNI::isAdResponse() == 1) {
        InterfaceJNI::imobileAdHidden();
        InterfaceJNI::imobileAdReDisp();
    }
}

bool Top::isSoundOnOff() { return soundswitch::isOn(); }
void Top::saveSoundOnOff() { soundswitch::toggle(); }
