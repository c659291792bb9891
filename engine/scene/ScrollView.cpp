/*
 * Slides a container node under a clipped viewport, driven by finger drags, the wheel, direct
 * offset calls and a per-frame update. A touch that begins inside the view starts a drag, each
 * move shifts the container and records a speed, and the lift either leaves a glide for update to
 * carry on or starts an animated return to the edge. Offset changes go through moveTo, whose
 * result tells the drag, wheel and update paths whether to notify the delegate. Glide and
 * animation exclude each other, because stopGlide clears both before a new motion is set up.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace ember {

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
    auto v = std::make_shared<ScrollView>();
    if (!v->initWithViewSize(viewSize, std::move(container))) return nullptr;
    return v;
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(Size viewSize, NodePtr container) {
    if (!Layer::init()) return false;
    // Position is the view's bottom-left corner.
    ignoreAnchor_ = true;
    anchor_ = {0, 0};
    touchEnabled_ = true;
    touchPriority_ = 0;
    swallows_ = false;  // the layer beneath must see the same touch
    viewSize_ = viewSize;
    // Written straight to the inherited field, because this class's setContentSize resizes the
    // container instead.
    contentSize_ = viewSize;
    if (!container) container = Node::create();
    setContainer(std::move(container));
    return true;
}

void ScrollView::setContainer(NodePtr container) {
    // Null is ignored and the old container stays, which is why initWithViewSize makes a plain
    // node before calling this.
    if (!container) return;
    if (container_) removeChild(container_.get(), true);
    container_ = std::move(container);
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
}

void ScrollView::setContentSize(Size s) {
    if (container_) container_->setContentSize(s);
    // With bouncing on, the offset stays where it is even if the new size puts it outside the
    // limits. The correction here does not call did-scroll.
    if (!bounceable_ && container_) moveTo(clamped(getContentOffset()));
}

Size ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size(); }

void ScrollView::setViewSize(Size s) {
    viewSize_ = s;
    // Qualified with Node because the override would resize the container rather than the view's
    // own node.
    Node::setContentSize(s);
    if (!bounceable_ && container_) moveTo(clamped(getContentOffset()));
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::minContainerOffset() const {
    Size c = getContentSize();
    float sx = container_ ? container_->getScaleX() : 1, sy = container_ ? container_->getScaleY() : 1;
    // The scaled size counts: a view 300 wide over content 500 wide at scale 2 gives 300 - 1000 =
    // -700. Content 200 wide at scale 1 gives +100, and a minimum above the maximum of 0 tells
    // clamped that this axis has nothing to scroll.
    return {viewSize_.width - c.width * sx, viewSize_.height - c.height * sy};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    // The lo > hi tests must come before std::clamp, which is undefined when its bounds are
    // reversed. With a view 400 high and content 300 high, lo.y is 100, so y becomes 100 whatever
    // was asked.
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content narrower than the view: left edge at the view's left.
    offset.x = lo.x > hi.x ? hi.x : std::clamp(offset.x, lo.x, hi.x);
    // Content lower than the view: top edge at the view's top.
    offset.y = lo.y > hi.y ? lo.y : std::clamp(offset.y, lo.y, hi.y);
    return offset;
}

bool ScrollView::moveTo(Vec2 offset) {
    // An unchanged offset returns false, which update also uses to see that a glide has run into
    // an edge.
    if (!container_ || offset == container_->getPosition()) return false;
    container_->setPosition(offset);
    return true;
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!bounceable_) offset = clamped(offset);
    // Must precede the animated branch, since it clears animating_ as well. That branch only
    // stores the target; update does the moving and the did-scroll calls.
    stopGlide();
    if (animated) {
        animating_ = true;
        animateTarget_ = offset;
        return;
    }
    moveTo(offset);
    didScroll();
}

void ScrollView::setZoomScale(float s) {
    if (!container_) return;
    container_->setScale(s);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}


Rect ScrollView::viewRectInWorld() const { return nodeToWorldTransform().boundsOf(viewSize_); }

void ScrollView::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!visible_) return;
    Affine world = parentTransform * nodeToParentTransform();
    Vec2 a = world.apply({0, 0}), b = world.apply({viewSize_.width, viewSize_.height});
    // Taking the minimum and the absolute difference keeps the size positive when a negative scale
    // swaps the two corners.
    Rect clip(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // What is visible inside a scroll view inside another is what both leave.
    const Rect* outer = visibleRect();
    Rect visible = clip;
    if (outer) {
        float x0 = std::max(clip.minX(), outer->minX()), y0 = std::max(clip.minY(), outer->minY());
        float x1 = std::min(clip.maxX(), outer->maxX()), y1 = std::min(clip.maxY(), outer->maxY());
        // Rectangles that do not meet give an empty one: a clip ending at x = 100 and an outer one
        // starting at 150 give 100 - 150 = -50, raised to 0.
        visible = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    renderer.pushClip(clip);
    // Descendants read this while drawing, as Sprite::draw does to skip quads that lie wholly
    // outside. It points at a local, so the outer rectangle must be put back before this method
    // returns.
    setVisibleRect(&visible);
    Node::visit(renderer, parentTransform);
    setVisibleRect(outer);
    renderer.popClip();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();  // gliding and animated offsets
}

void ScrollView::onExit() {
    // A drag cut short here neither glides nor springs back, and the view can accept a new touch
    // when it enters again.
    dragging_ = false;
    touchId_ = -1;
    stopGlide();
    Layer::onExit();
}

void ScrollView::stopGlide() {
    gliding_ = false;
    animating_ = false;
    glideSpeed_ = {};
}

bool ScrollView::onTouchBegan(Touch& touch) {
    touchStoppedMotion_ = false;
    // One finger at a time: a second touch is refused until the first has ended.
    if (dragging_ || !container_) return false;
    if (!viewRectInWorld().containsPoint(touch.getLocation())) return false;
    // Read before stopGlide, which clears both flags.
    touchStoppedMotion_ = gliding_ || animating_;
    stopGlide();
    dragging_ = true;
    // Reset only when a new drag begins, so isTouchMoved still answers for the last touch after it
    // lifts.
    touchMoved_ = false;
    stillSeconds_ = 0;
    touchId_ = touch.getId();
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) return;
    if (!touchMoved_ && !touch.isBeyondSlop()) return;  // still a tap's jitter
    // The finger delta in the view's parent space is the delta of the offset.
    Vec2 now = getParent() ? getParent()->convertToNodeSpace(touch.getLocation()) : touch.getLocation();
    Vec2 before = getParent() ? getParent()->convertToNodeSpace(touch.getPreviousLocation()) : touch.getPreviousLocation();
    // Only the latest step counts, so passing the slop causes no jump: after moves of 6 and 6
    // units the travel is 12, and the content shifts by 6.
    Vec2 d = now - before;
    if (direction_ == ScrollDirection::Horizontal) d.y = 0;
    if (direction_ == ScrollDirection::Vertical) d.x = 0;
    if (direction_ == ScrollDirection::None) d = {};
    Vec2 target = getContentOffset() + d;
    if (!bounceable_) target = clamped(target);
    Vec2 before_offset = getContentOffset();
    if (moveTo(target)) {
        touchMoved_ = true;
        stillSeconds_ = 0;
        // Measured from the offset actually reached, so a part cut off by clamping adds no speed.
        glideSpeed_ = getContentOffset() - before_offset;
        didScroll();
    } else {
        // A move that shifts nothing, such as one against an edge or along a blocked axis, wipes
        // the speed so that the lift does not throw the content.
        glideSpeed_ = {};
    }
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) return;
    dragging_ = false;
    touchId_ = -1;
    touchStoppedMotion_ = false;
    // A finger that rested before it lifted throws nothing.
    gliding_ = touchMoved_ && stillSeconds_ < kGlideRecentSeconds && glideSpeed_.length() >= kGlideStopSpeed;
    if (!gliding_) glideSpeed_ = {};
    // Content left past an edge eases back at once. If it glides, update makes this same check
    // when the glide ends.
    if (bounceable_ && !gliding_) {
        Vec2 c = clamped(getContentOffset());
        if (!(c == getContentOffset())) setContentOffset(c, true);
    }
}

// A cancelled touch finishes like a lift, so it can still glide or spring back.
void ScrollView::onTouchCancelled(Touch& touch) { onTouchEnded(touch); }

bool ScrollView::onScrollWheel(Vec2 point, Vec2 delta) {
    if (!container_ || !viewRectInWorld().containsPoint(point)) return false;
    if (dragging_) return true;  // the finger holds the content
    // The delta in the view's parent space, as a drag's would be.
    Vec2 d = delta;
    // Subtracting two converted points cancels the parent's translation and leaves its scale and
    // rotation: under a parent scaled by 2, a delta of 10 becomes 5.
    if (Node* parent = getParent()) d = parent->convertToNodeSpace(point + delta) - parent->convertToNodeSpace(point);
    if (direction_ == ScrollDirection::Horizontal) d.y = 0;
    if (direction_ == ScrollDirection::Vertical) d.x = 0;
    if (direction_ == ScrollDirection::None) d = {};
    stopGlide();
    // No finger lifts after a wheel to spring the content back, so it never goes past an edge.
    if (moveTo(clamped(getContentOffset() + d))) didScroll();
    // Taken even when the content is already at its edge, so the wheel does not pass on to
    // handlers below.
    return true;
}

void ScrollView::update(float dt) {
    if (dragging_ && !isTouchEnabled()) {  // touch switched off mid-drag: no end will come
        dragging_ = false;
        touchId_ = -1;
    }
    // Each move that shifts the content resets this, so at the lift it holds the length of the
    // finger's rest.
    if (dragging_) stillSeconds_ += dt;
    if (!container_ || dragging_) return;
    float frames = dt * 60.f;  // the glide speed is kept per 1/60 s
    if (animating_) {
        // An animated offset closes most of the gap each frame and snaps when near.
        Vec2 cur = getContentOffset();
        Vec2 gap = animateTarget_ - cur;
        // The power makes the easing independent of frame rate: at 1/60 s k is 0.25, and at 1/30 s
        // it is 1 - 0.5625 = 0.4375, the same as two shorter steps.
        float k = 1.f - std::pow(0.75f, frames);
        Vec2 next = gap.length() < 0.5f ? animateTarget_ : cur + gap * k;
        if (moveTo(next)) didScroll();
        // Compared after the callback, so an animation to a different target begun inside
        // did-scroll keeps running.
        if (next == animateTarget_) animating_ = false;
        return;
    }
    if (!gliding_) return;
    Vec2 target = getContentOffset() + glideSpeed_ * frames;
    if (!bounceable_) target = clamped(target);
    bool moved = moveTo(target);
    // Decays by elapsed time: a speed of 10 drops to 9.5 after 1/60 s and falls below the stop
    // speed of 0.5 after about 59 such steps, roughly a second.
    glideSpeed_ = glideSpeed_ * std::pow(kGlideDecay, frames);
    if (moved) didScroll();
    // Without the moved test, a glide pinned at an edge would keep running until its speed
    // decayed.
    if (!moved || glideSpeed_.length() < kGlideStopSpeed) {
        gliding_ = false;
        glideSpeed_ = {};
        if (bounceable_) {
            Vec2 c = clamped(getContentOffset());
            if (!(c == getContentOffset())) setContentOffset(c, true);
        }
    }
}

}  // namespace ember
