// The record screen: the player's title and the points to the next one, then one page at a time
// each mode's statistics and achievement list. A page turn builds a new screen; the page to show
// is carried in the game manager (m_mode, m_recordPage).
#pragma once
#include <memory>

#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "screens/ScreenServices.h"

class RecordLayer : public ember::Layer, public ember::ScrollViewDelegate, public ScreenServices {
public:
    // Every title line, heading and row carries this tag.
    static constexpr int kTagText = 154;
    static constexpr int kTagMenu = 155;
    // The achievement list's scroll view: its view and its container, in design units.
    static constexpr float kListWidth = 660, kListHeight = 830, kListContentHeight = 1680;
    static constexpr float kListX = 80, kListY = 235;

    bool init() override;
    bool onTouchBegan(ember::Touch& touch) override;  // claims every touch
    void onTouchEnded(ember::Touch& touch) override;
    // The back key returns to the title menu as the return button does.
    void keyBackClicked() override;
    // Tab, the arrows and Enter move between the buttons and press one (ScreenKeys.cpp).
    bool onKeyDown(ember::Key key) override;
    void scrollViewDidScroll(ember::ScrollView* view) override;
    void scrollViewDidZoom(ember::ScrollView* view) override;
    std::string className() const override { return "RecordLayer"; }

    static std::shared_ptr<RecordLayer> create();
    static std::shared_ptr<ember::Scene> scene();

    void topCallback(ember::Node* sender);
    void zukanNextCallback(ember::Node* sender);
    void zukanPrevCallback(ember::Node* sender);

    void showRecord();       // the statistics page of the manager's mode
    void showPerformance();  // the achievement page of the manager's mode

private:
    void addTitleLines();
    void addMenu();
    void addHeading();
    void addText(const std::shared_ptr<ember::Node>& node);

    ember::Size m_visibleSize;
    ember::Vec2 m_visibleOrigin;
    uint8_t m_crazyOpen = 0;
    ember::FocusChain m_focus{*this};
};
