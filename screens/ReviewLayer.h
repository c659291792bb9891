// The review prompt the title menu shows after the twentieth game over: write a review (which
// unlocks CRAZY), never ask again, or ask again later. It takes every touch until answered.
#pragma once
#include <memory>

#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "screens/ScreenParts.h"

class ReviewLayer : public ember::Layer {
public:
    static constexpr int kTouchPriority = screen::kCoverTouchPriority;  // above the title menu's buttons
    static constexpr int kZ = 20002;             // panel and buttons

    ~ReviewLayer() override;
    bool init() override;
    bool onTouchBegan(ember::Touch& touch) override;  // swallows every touch
    void keyBackClicked() override;                    // the back key: closed, unanswered
    // Tab, the arrows and Enter move between the buttons and press one (ScreenKeys.cpp).
    bool onKeyDown(ember::Key key) override;
    std::string className() const override { return "ReviewLayer"; }

    static std::shared_ptr<ReviewLayer> create();

    void ReviewDispCallback(ember::Node* sender);  // write a review
    void NoDispCallback(ember::Node* sender);      // never ask again
    void AfterDispCallback(ember::Node* sender);   // ask again later

private:
    ember::FocusChain m_focus{*this};
};
