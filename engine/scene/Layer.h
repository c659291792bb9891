// Layers: a full-window node that can take touches one at a time, and a flat colour layer.
#pragma once
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace ember {

enum class TouchMode { AllAtOnce, OneByOne };

// A layer registers with the director's touch dispatcher while it is running and touch is
// enabled. Default priority 0, swallowing claimed touches.
class Layer : public Node, protected TouchHandler {
public:
    static std::shared_ptr<Layer> create();
    Layer();
    ~Layer() override;
    bool init() override;
    const char* kindName() const override { return "Layer"; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Only one-by-one dispatch exists; the mode is kept for callers that set it.
    void setTouchMode(TouchMode m) { touchMode_ = m; }
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }

    // Return true to claim the touch (then moved/ended/cancelled follow).
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);

    void onEnter() override;
    void onExit() override;

protected:
    // TouchHandler
    bool touchBegan(Touch& t) override { return onTouchBegan(t); }
    void touchMoved(Touch& t) override { onTouchMoved(t); }
    void touchEnded(Touch& t) override { onTouchEnded(t); }
    void touchCancelled(Touch& t) override { onTouchCancelled(t); }
    Node* touchNode() override { return this; }

    void registerTouch();
    void unregisterTouch();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallows_ = true;
    TouchMode touchMode_ = TouchMode::OneByOne;
};

// A rectangle of one colour; its opacity is the colour's alpha.
class ColorLayer : public Layer {
public:
    // Window-sized.
    static std::shared_ptr<ColorLayer> create(Color4B color);
    static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    const char* kindName() const override { return "ColorLayer"; }
    void draw(Renderer& renderer, const Affine& world) override;
};

}  // namespace ember
