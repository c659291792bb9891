// The modal overlay of the play screen. The play screen adds one at z 3000 and forgets it; the
// layer reads the game manager's flags once, when it is built, to choose its popup:
//   m_paused                 the pause popup (back to the title, back to the game)
//   m_hintOpen, m_hintKind   a hint popup of that popuptext::HintKind (consent, no video now, wait,
//                            nothing to hint)
//   otherwise                a result popup from m_popupKind/Text/Point/Total (GameManager's kinds)
// While it is open it takes every touch (priority -129, above the engine's menus at -128); its
// own buttons sit at -130, above it. The pause and consent popups close only through their
// buttons; every other popup closes on the first touch anywhere, which sets the manager's
// m_popupClosed and reaches nothing below. The back key answers like a press of the way out:
// the pause popup goes back to the game, the consent popup says no, every other popup closes as
// a tap closes it. The mouse wheel stops at the layer, as touches do.
//
// Files: PopupLayer.cpp (building, touches, pause popup), PopupLayer_Hint.cpp,
// PopupLayer_Result.cpp; the texts they show are composed in rules/PopupTexts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "screens/ScreenParts.h"

namespace ember {
class Label;
}

class PopupLayer : public ember::Layer {
public:
    // The z at which the play screen adds a popup layer, above everything of its own.
    static constexpr int kSceneZ = 3000;
    static constexpr int kTouchPriority = screen::kCoverTouchPriority;
    static constexpr int kMenuPriority = screen::kCoverMenuPriority;
    static constexpr int kZ = 40;
    static constexpr int kTagDimmer = 40;
    static constexpr int kTagText = 41;
    static constexpr int kTagWindow = 46;

    // A new layer that has built its popup, or null when the layer cannot be initialised.
    static std::shared_ptr<PopupLayer> create();
    ~PopupLayer() override;

    bool init() override;
    // Whether a popup is open on the screen (a child of it).
    static bool isOpenOn(const ember::Node& screen);
    bool onTouchBegan(ember::Touch& touch) override;
    void onTouchEnded(ember::Touch& touch) override;
    bool onScrollWheel(ember::Vec2 point, ember::Vec2 delta) override;
    void keyBackClicked() override;
    // Tab, the arrows and Enter move between its buttons and press one; a popup without buttons
    // closes on Enter as on a tap. It takes every key: nothing under it moves (ScreenKeys.cpp).
    bool onKeyDown(ember::Key key) override;
    // A hook kept for subclasses; nothing calls it.
    virtual bool isTouchInside(ember::Touch& touch);
    std::string className() const override { return "PopupLayer"; }

    void showPauseDisp();
    void showHintDisp();
    void showPerformanceDisp();

    void pauseYesCallBack(ember::Node* sender);
    void pauseCloseCallBack(ember::Node* sender);
    void movieConfirmYesCallBack(ember::Node* sender);
    void movieConfirmCloseCallBack(ember::Node* sender);

private:
    // The window of the hint and result popups, added once.
    void addWindow();
    // The centred labels of a popup's text lines in its font, made once: the first is measured
    // before any is placed.
    static std::vector<std::shared_ptr<ember::Label>> makeLines(const std::vector<std::string>& texts,
                                                                const char* font);
    // Puts a line at (x, y), z 40, tag 41.
    void addLine(const std::shared_ptr<ember::Label>& line, float x, float y);
    // Takes the layer off the screen; safe inside one of its own button callbacks.
    void close();
    // What a tap does to a popup that closes by a tap.
    void closeByTap();

    ember::Size m_visibleSize;
    ember::Vec2 m_visibleOrigin;
    std::shared_ptr<ember::Node> m_window;
    ember::FocusChain m_focus{*this};
};
