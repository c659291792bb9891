// The title menu: the game's picture, the player's title, a button per mode, the record and
// how-to buttons, the recommendation (the host's ad wall) and the sound switch. Every screen comes
// back to a fresh one; after twenty game overs it carries the review prompt.
//
// It also carries, as ScreenServices, the advertisement operations every screen uses
// (TopAds.cpp) and the sound switch its toggle is bound to.
#pragma once
#include <memory>

#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/ScreenServices.h"

namespace ember { class Menu; }

class Top : public ember::Layer, public ScreenServices {
public:
    // Tags of the nodes tests and other screens look for.
    static constexpr int kTagTitlePicture = 1;
    static constexpr int kTagTitleName = 2;
    static constexpr int kTagTitleSub = 3;
    static constexpr int kTagMenu = 4;
    static constexpr int kTagReview = 5;
    // The z order of the review prompt over everything else.
    static constexpr int kReviewZ = 9999;

    ~Top() override;
    bool init() override;
    bool onTouchBegan(ember::Touch& touch) override;  // swallows every touch no button takes
    std::string className() const override { return "Top"; }
    // Tab, the arrows and Enter move between the buttons and press one (ScreenKeys.cpp).
    bool onKeyDown(ember::Key key) override;

    // A new title menu, or null when the layer cannot be initialised.
    static std::shared_ptr<Top> create();
    // A new scene holding one new title menu; every way back to the title uses it.
    static std::shared_ptr<ember::Scene> scene();

    // ---- buttons ------------------------------------------------------------------------------
    // The mode buttons are built from the mode table and start their row's mode; these name the
    // four modes for callers that want one by name.
    void startEasy(ember::Node* sender);
    void startNormal(ember::Node* sender);
    void startHard(ember::Node* sender);
    void startCrazy(ember::Node* sender);
    void startRecord(ember::Node* sender);
    void startHowto(ember::Node* sender);
    void startOsusume(ember::Node* sender);

private:
    void addTitleLabels(float cx, float cy);
    void addMenu(float cx, float cy, float bottom);
    // One button per open mode, in the mode table's order; answers the rows they take.
    int addModeButtons(ember::Menu& menu, float cx, float cy);
    void startMode(int mode);
    ember::FocusChain m_focus{*this};
};
