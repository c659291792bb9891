// The modal overlay of the play screen: the result popups that follow the end of a stage
// (achievement, points summary, title), built from the game manager's fields. It takes every
// touch while it is open; a tap anywhere closes it and tells the play screen so.
#pragma once
#include <memory>

#include "engine/scene/Layer.h"

class PopupLayer : public ember::Layer {
public:
    static std::shared_ptr<PopupLayer> create();
    bool init() override;
    std::string className() const override { return "PopupLayer"; }

    void showPerformanceDisp();

    bool onTouchBegan(ember::Touch& touch) override;
    void onTouchEnded(ember::Touch& touch) override;

private:
    ember::Size m_visibleSize;
    ember::Vec2 m_visibleOrigin;
};
