// The how-to screen: five pages in a ring, each an illustration and (pages 1 to 4) three lines
// of text. A page turn rebuilds the contents of the same screen.
#pragma once
#include <memory>

#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class HelpLayer : public ember::Layer {
public:
    static constexpr int kZPage = 40;     // every page element; also the one tag the clear step keeps
    static constexpr int kTagPage = 41;   // page elements and the menu
    static constexpr int kZMenu = 42;
    static constexpr int kTagWindow = 46;

    bool init() override;
    bool onTouchBegan(ember::Touch& touch) override;  // claims every touch
    void onTouchEnded(ember::Touch& touch) override;
    // The back key returns to the title menu as the return button does.
    void keyBackClicked() override;
    // Tab, the arrows and Enter move between the buttons and press one (ScreenKeys.cpp).
    bool onKeyDown(ember::Key key) override;
    std::string className() const override { return "HelpLayer"; }

    static std::shared_ptr<HelpLayer> create();
    static std::shared_ptr<ember::Scene> scene();

    // Removes everything of the last page and puts the window back.
    void clearDisp();
    // Builds the current page.
    void showHowTo();

    void zukanRightCallback(ember::Node* sender);
    void zukanLeftCallback(ember::Node* sender);
    void forgetPagesLeft();
    void zukanCloseCallBack2(ember::Node* sender);

    int page() const { return m_page; }

private:
    void addPageElement(const std::shared_ptr<ember::Node>& node);

    ember::Size m_visibleSize;
    ember::Vec2 m_visibleOrigin;
    int m_page = 1;
    std::shared_ptr<ember::Sprite> m_window;
    ember::FocusChain m_focus{*this};
};
