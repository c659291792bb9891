// What every screen asks of the host through the title menu and the record screen, apart from
// those screens: the advertisement operations, the sound-effects switch and the room kept for the
// banner. The title menu (Top) and the record screen (RecordLayer) derive from it, so
// Top::changeBanner() and RecordLayer::getAdOffsetY() read as they always have; a screen that
// does not create those screens includes only this header.
#pragma once

class ScreenServices {
public:
    // ---- advertisements (TopAds.cpp) ----------------------------------------------------------
    // Every return to the title menu: counts the menu interstitial and, when its turn is due
    // and there is a network, asks the host to show it. A due turn without a network is used up.
    static void InterSDisp();
    // Shows the rectangle advertisement when there is a network.
    static void RectDisp();
    // Refreshes the banner (hide, then show again) when there is a network and banner content.
    static void changeBanner();
    // The height kept free at the bottom of every screen for the banner advertisement, as the
    // host tells it.
    static int getAdOffsetY();

    // ---- the sound-effects switch (settings/SoundSwitch.h) ------------------------------------
    static bool isSoundOnOff();
    // The toggle's callback: flips the stored switch, then plays the button sound (so it is
    // heard only when sound was just switched on).
    static void saveSoundOnOff();

    // The game-over count at which the review prompt is due.
    static constexpr int kReviewDueCount = 20;
};
