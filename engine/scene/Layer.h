// Layers: a full-window node that can take touches one at a time, and a flat colour layer.
#pragma once
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace ember {

enum class TouchMode { OneByOne };  // the only dispatch there is

// A layer registers with the director's touch dispatcher while it is running and touch is
// enabled. Default priority 0, swallowing claimed touches. Likewise with the keypad dispatcher
// while the keypad is enabled: the newest such layer hears the back key.
class Layer : public Node, protected TouchHandler, protected KeypadHandler {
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
    void setTouchPriority(int priority);
    void setSwallowsTouches(bool on);

    // Return true to claim the touch (then moved/ended/cancelled follow).
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    // The mouse wheel over a point of this layer's touch handling (see TouchHandler::touchWheel);
    // true takes it. The default passes it on.
    virtual bool onScrollWheel(Vec2 point, Vec2 delta);

    // The back key: while running with the keypad enabled, keyBackClicked is called when this is
    // the newest such layer; it then takes the key.
    void setKeypadEnabled(bool on);
    virtual void keyBackClicked();
    // Another key (Keys.h), in the same order as the back key; true takes it, false (the
    // default) passes it to the layers under this one.
    virtual bool onKeyDown(Key key);

    void onEnter() override;
    void onExit() override;

protected:
    // TouchHandler
    bool touchBegan(Touch& t) override { return onTouchBegan(t); }
    void touchMoved(Touch& t) override { onTouchMoved(t); }
    void touchEnded(Touch& t) override { onTouchEnded(t); }
    void touchCancelled(Touch& t) override { onTouchCancelled(t); }
    bool touchWheel(Vec2 point, Vec2 delta) override { return onScrollWheel(point, delta); }
    Node* touchNode() override { return this; }
    // KeypadHandler
    bool keyBack() override;
    bool keyDown(Key key) override { return keypadEnabled_ && onKeyDown(key); }
    Node* keypadNode() override { return this; }

    void registerTouch();
    void unregisterTouch();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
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
