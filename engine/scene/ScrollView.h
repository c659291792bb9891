// A scroll view: a viewport of viewSize over a container node that the finger drags.
//
// - Content offset = the container's position (its bottom-left corner; the container's anchor
//   is set to (0, 0)). Without bouncing the offset is kept within [viewSize - contentSize, 0]
//   on each axis. On an axis where the content is smaller than the view there is nothing to
//   scroll: the content keeps its left edge at the view's left (x = 0) and its top edge at the
//   view's top (y = viewHeight - contentHeight).
// - Touch priority 0; a touch that begins inside the view is claimed but NOT swallowed, so the
//   layer beneath still receives began/ended and can tell a tap from a drag by did-scroll.
// - Dragging moves the content by the finger's delta along the allowed directions and calls
//   scrollViewDidScroll whenever the offset changes; a finger that has not yet travelled beyond
//   the touch slop (Touch::kSlop) moves nothing, so a tap's jitter does not scroll. After
//   release the content glides on with the last drag speed, decaying each frame until it is
//   slow, calling did-scroll every frame it moves; a finger that rested before it lifted
//   (no move for kGlideRecentSeconds) leaves no glide. setContentOffset always calls did-scroll.
//   A finger that comes down on moving content stops it where it is (isTouchStoppingMotion).
// - The mouse wheel over the view moves the content as a finger dragging by the wheel's delta
//   would, kept within the content's edges, without a glide; did-scroll follows. It is never a
//   touch, so the layer beneath sees no tap. A wheel while a finger drags moves nothing.
// - The viewport is clipped when drawn.
#pragma once
#include "engine/scene/Layer.h"

namespace ember {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

enum class ScrollDirection { None, Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    // Glide: speed kept per 1/60 s, and the speed (units per 1/60 s) under which it stops.
    static constexpr float kGlideDecay = 0.95f;
    static constexpr float kGlideStopSpeed = 0.5f;
    // Only motion this recent at the lift sets off a glide.
    static constexpr float kGlideRecentSeconds = 0.1f;

    // A container is made (a plain node) when none is given.
    static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);
    bool initWithViewSize(Size viewSize, NodePtr container);
    ~ScrollView() override;
    const char* kindName() const override { return "ScrollView"; }

    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }

    // Replaces the container (anchor (0, 0), at offset (0, 0)).
    void setContainer(NodePtr container);
    const NodePtr& getContainer() const { return container_; }
    // The content size is the container's size.
    void setContentSize(Size s) override;
    Size getContentSize() const override;
    void setViewSize(Size s);
    Size getViewSize() const { return viewSize_; }

    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setDirection(ScrollDirection d) { direction_ = d; }
    void setBounceable(bool on) { bounceable_ = on; }
    // Scales the container and calls scrollViewDidZoom.
    void setZoomScale(float s);

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isGliding() const { return gliding_; }
    // The finger now down came down on moving content (a glide or an animated offset) and so
    // stopped it: that touch is the stop, which the layer beneath should not take for a tap.
    bool isTouchStoppingMotion() const { return touchStoppedMotion_; }
    // Stops a glide or an animated offset where the content is now.
    void stopGlide();
    // The viewport in world (design) coordinates.
    Rect viewRectInWorld() const;

    void visit(Renderer& renderer, const Affine& parentTransform) override;
    void update(float dt) override;
    // Every frame while a finger drags it (its rest is timed) or it glides or animates; else none.
    float nextUpdateIn() const override { return dragging_ || gliding_ || animating_ ? 0.f : -1.f; }
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    bool onScrollWheel(Vec2 point, Vec2 delta) override;

private:
    Vec2 clamped(Vec2 offset) const;
    // Moves the container; true when the offset changed.
    bool moveTo(Vec2 offset);
    void didScroll();

    ScrollViewDelegate* delegate_ = nullptr;
    NodePtr container_;
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool dragging_ = false, touchMoved_ = false, gliding_ = false, animating_ = false;
    bool touchStoppedMotion_ = false;
    int touchId_ = -1;
    Vec2 glideSpeed_;      // units per 1/60 s
    float stillSeconds_ = 0;  // while dragging: time since the content last moved
    Vec2 animateTarget_;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace ember
