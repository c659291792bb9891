// The title menu. For now it carries the advertisement operations every screen uses and the
// sound switch its toggle is bound to; the menu screen itself joins this class.
#pragma once
#include <memory>

namespace ember {
class Scene;
}

class Top {
public:
    // A new title-menu scene. Until the menu exists it is the play screen of the manager's
    // mode, where the launch opens.
    static std::shared_ptr<ember::Scene> scene();

    // Every return to the title menu: counts the menu interstitial and, when its turn is due
    // and there is a network, asks the host to show it. A due turn without a network is used up.
    static void InterSDisp();
    // Shows the rectangle advertisement when there is a network.
    static void RectDisp();
    // Refreshes the banner (hide, then show again) when there is a network and banner content.
    static void changeBanner();

    // The sound-effects switch (settings/SoundSwitch.h).
    static bool isSoundOnOff();
    static void saveSoundOnOff();
};
