// The advertisement operations every screen calls, the banner's room and the sound switch.
#include "screens/ScreenServices.h"

#include "platform/InterfaceJNI.h"
#include "settings/Init.h"
#include "settings/SoundSwitch.h"

void ScreenServices::InterSDisp() {
    if (!Init::getAdIntersCounter()) return;
    // Both store builds show it alike; a build answer other than 1 or 0 shows nothing.
    int build = InterfaceJNI::isAndroidPackageName();
    if ((build == 1 || build == 0) && InterfaceJNI::isNetConnected() == 1)
        InterfaceJNI::imobileInterSMenuAdDisp();
}

void ScreenServices::RectDisp() {
    if (InterfaceJNI::isNetConnected() == 1) InterfaceJNI::imobileAdRectReDisp();
}

void ScreenServices::changeBanner() {
    if (InterfaceJNI::isNetConnected() == 1 && InterfaceJNI::isAdResponse() == 1) {
        InterfaceJNI::imobileAdHidden();
        InterfaceJNI::imobileAdReDisp();
    }
}

int ScreenServices::getAdOffsetY() { return InterfaceJNI::getDensity(); }

bool ScreenServices::isSoundOnOff() { return soundswitch::isOn(); }
void ScreenServices::saveSoundOnOff() { soundswitch::toggle(); }
