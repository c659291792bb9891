// The title menu: the game's picture, the player's title, a button per mode, the record and
// how-to buttons, the recommendation (the host's ad wall) and the sound switch. Every screen comes
// back to a fresh one; after twenty game overs it carries the review prompt.
//
// It also carries the advertisement operations every screen uses (TopAds.cpp) and the sound
// switch its toggle is bound to.
#pragma once
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class Top : public ember::Layer {
public:
    // Tags of the nodes tests and other screens look for.
    static constexpr int kTagTitlePicture = 1;
    static constexpr int kTagTitleName = 2;
    static constexpr int kTagTitleSub = 3;
    static constexpr int kTagMenu = 4;
    static constexpr int kTagReview = 5;
    // The z order of the review prompt over everything else.
    static constexpr int kReviewZ = 9999;
    // The game-over count at which the review prompt is due.
    static constexpr int kReviewDueCount = 20;

    ~Top() override;
    bool init() override;
    bool onTouchBegan(ember::Touch& touch) override;  // swallows every touch no button takes
    std::string className() const override { return "Top"; }

    // A new title menu, or null when the layer cannot be initialised.
    static std::shared_ptr<Top> create();
    // A new scene holding one new title menu; every way back to the title uses it.
    static std::shared_ptr<ember::Scene> scene();

    // ---- buttons ------------------------------------------------------------------------------
    void startEasy(ember::Node* sender);
    void startNormal(ember::Node* sender);
    void startHard(ember::Node* sender);
    void startCrazy(ember::Node* sender);
    void startRecord(ember::Node* sender);
    void startHowto(ember::Node* sender);
    void startOsusume(ember::Node* sender);

    // ---- advertisements (TopAds.cpp) ----------------------------------------------------------
    // Every return to the title menu: counts the menu interstitial and, when its turn is due
    // and there is a network, asks the host to show it. A due turn without a network is used up.
    static void InterSDisp();
    // Shows the rectangle advertisement when there is a network.
    static void RectDisp();
    // Refreshes the banner (hide, then show again) when there is a network and banner content.
    static void changeBanner();

    // ---- the sound-effects switch (settings/SoundSwitch.h) ------------------------------------
    static bool isSoundOnOff();
    // The toggle's callback: flips the stored switch, then plays the button sound (so it is
    // heard only when sound was just switched on).
    static void saveSoundOnOff();

private:
    void addTitleLabels(float cx, float cy);
    void addMenu(float cx, float cy, float bottom);
    void startMode(int mode);
};
