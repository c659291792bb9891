/*
 * Ties a layer's touch and key switches to the director's dispatchers, and draws flat colour
 * rectangles. The setters store their value at once but touch a dispatcher only while the layer
 * runs. onEnter registers whatever is enabled, and onExit takes it out again with the switches
 * left as they were, so a layer that re-enters is registered anew.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace ember {

std::shared_ptr<Layer> Layer::create() { return makeNode<Layer>(); }

Layer::Layer() {
    // A layer keeps its bottom-left corner at its position and scales about its centre.
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

Layer::~Layer() {
    // The director may already be gone when a late node dies, so it is asked for without creating
    // one.
    if (Director* d = Director::instanceIfAlive()) {
        d->getTouchDispatcher().removeHandler(this);
        d->getKeypadDispatcher().removeHandler(this);
    }
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::registerTouch() {
    Director::shared().getTouchDispatcher().addHandler(this, touchPriority_, swallows_);
}

void Layer::unregisterTouch() {
    if (Director* d = Director::instanceIfAlive()) d->getTouchDispatcher().removeHandler(this);
}

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        registerTouch();
    else
        unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    // The priority is handed over at registration, so a running layer registers again to pass on
    // the new one.
    if (isRunning() && touchEnabled_) registerTouch();
}

void Layer::setSwallowsTouches(bool on) {
    swallows_ = on;
    if (isRunning() && touchEnabled_) registerTouch();
}

bool Layer::onTouchBegan(Touch&) { return false; }
void Layer::onTouchMoved(Touch&) {}
void Layer::onTouchEnded(Touch&) {}
void Layer::onTouchCancelled(Touch&) {}
bool Layer::onScrollWheel(Vec2, Vec2) { return false; }

void Layer::setKeypadEnabled(bool on) {
    // Stopping here when nothing changes also keeps the layer's place: adding it again would move
    // it ahead of its equals.
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        Director::shared().getKeypadDispatcher().addHandler(this);
    else if (Director* d = Director::instanceIfAlive())
        d->getKeypadDispatcher().removeHandler(this);
}

void Layer::keyBackClicked() {}

bool Layer::onKeyDown(Key) { return false; }

bool Layer::keyBack() {
    // Once enabled, the layer takes the back key even if keyBackClicked does nothing, so handlers
    // after it don't hear the press.
    if (!keypadEnabled_) return false;
    keyBackClicked();
    return true;
}

void Layer::onEnter() {
    // Registered before the children enter, so children (registered later) come first among
    // equal priorities.
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) Director::shared().getKeypadDispatcher().addHandler(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_)
        if (Director* d = Director::instanceIfAlive()) d->getKeypadDispatcher().removeHandler(this);
    Node::onExit();
}

// ---- ColorLayer ----

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto l = std::make_shared<ColorLayer>();
    if (!l->initWithColor(color, width, height)) return nullptr;
    return l;
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    // Layer::init sets the window's size, so the requested size has to be set after it.
    if (!Layer::init()) return false;
    color_ = {color.r, color.g, color.b};
    // Alpha is kept as the node's opacity, so setOpacity later replaces it.
    opacity_ = color.a;
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world) {
    Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || displayedOpacity_ == 0) return;
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    // Each corner goes through the transform by itself, so rotation and scale carry over. A 100 by
    // 50 layer moved by (10, 20) gets corners (10, 20), (110, 20), (10, 70) and (110, 70).
    auto v = [&](float x, float y) {
        Vec2 p = world.apply({x, y});
        return Vertex{p.x, p.y, 0, 0, c};
    };
    Quad q{v(0, 0), v(s.width, 0), v(0, s.height), v(s.width, s.height)};
    renderer.drawQuads(nullptr, &q, 1, Blend::Alpha);
}

}  // namespace ember
