/*
 * Keeps a tree of nodes sorted by z, passes enter, exit and cleanup down it, and draws it with
 * inherited transforms, opacity and colour. Setters act only when a value differs; they mark the
 * local matrix dirty, to be rebuilt on its next read, or just ask for a frame. Actions and timers
 * live in the director's managers under the node's address, and onEnter and onExit resume and
 * pause them. Enter, exit and cleanup walk a copy of the children, because a hook may change the
 * list; drawing walks the live one.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Action.h"
#include "engine/scene/ChildGrid.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/FrameRequest.h"

namespace ember {

std::shared_ptr<Node> Node::create() { return makeNode<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A node dropped without cleanup must not leave timers or actions pointing at it.
    if (Director* d = Director::instanceIfAlive()) {
        d->getScheduler().unscheduleAllForTarget(this);
        d->getActionManager().removeAllActionsFromTarget(this);
    }
    // Children can outlive this node through other shared pointers, so their raw back pointer must
    // not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

bool Node::init() { return true; }

void Node::changed() { requestFrame(); }

namespace {
const Rect* g_visibleRect = nullptr;  // drawing happens on one thread, one tree at a time
}  // namespace

const Rect* Node::visibleRect() { return g_visibleRect; }
void Node::setVisibleRect(const Rect* rect) { g_visibleRect = rect; }

// Only the local matrix is cached. Descendants need no marking, because nodeToWorldTransform() and
// visit() multiply the chain of parents afresh.
void Node::markTransformDirty() {
    transformDirty_ = true;
    boundsChanged();
    changed();
}

// Concerns the parent's grid, not this node's own. Until the parent has built one there is no
// stored place to update.
void Node::boundsChanged() {
    if (parent_ && parent_->grid_) parent_->grid_->childChanged(this);
}

// The grid answers with indices into children_, so an insertion, removal or reordering makes its
// stored content stale.
void Node::childrenChanged() {
    if (grid_) grid_->invalidate();
    changed();
}

// ---- Tree ----

void Node::addChild(NodePtr child) {
    if (!child) return;
    // Read into a local first: arguments are evaluated in no fixed order, and the move could empty
    // child before its z is read.
    int z = child->z_;
    addChild(std::move(child), z);
}

void Node::addChild(NodePtr child, int z) {
    if (!child) return;
    int tag = child->tag_;
    addChild(std::move(child), z, tag);
}

void Node::reportMisuse(Misuse kind, const char* what) {
    // One bit for each kind: after kAddedTwice (1) and kScheduledDead (4) the mask is 5, and a
    // further report of either kind is dropped while kRemovedNonChild (2) still gets through.
    if (misuseLogged_ & kind) return;
    misuseLogged_ |= kind;
    const std::string name = className();
    logFormat("ember: scene: %s (%s node, tag %d)", what, name.empty() ? "a" : name.c_str(), tag_);
}

void Node::noteScheduling() {
    if (cleanedUp_) reportMisuse(kScheduledDead, "scheduling on a node that was removed and cleaned up");
}

void Node::addChild(NodePtr child, int z, int tag) {
    if (!child || child.get() == this) return;
    // Added again to the same parent: it moves to the end of its z as before, but a caller that
    // thought it new may be making a second one of something.
    if (child->parent_ == this) child->reportMisuse(kAddedTwice, "child added twice to the same parent");
    // Detaching without cleanup keeps the child's actions and timers. A running child gets its
    // exit hooks here and, if the new parent runs, its enter hooks below.
    if (child->parent_) child->removeFromParent(false);
    child->cleanedUp_ = false;
    child->tag_ = tag;
    child->parent_ = this;
    // Taken before the move below empties child; the list then owns the node.
    Node* raw = child.get();
    insertChild(std::move(child), z);
    childrenChanged();
    if (children_.size() == 1) boundsChanged();  // its subtree now draws beyond its own rectangle
    if (running_) {
        raw->onEnter();
        raw->onEnterTransitionDidFinish();
    }
}

// The binary search needs children_ sorted by z, so the z of a child in the list may change only
// by taking it out and inserting it again, as reorderChild() does. Example: with z values 0, 0, 1
// a new child of z 0 goes to index 2, before the 1.
void Node::insertChild(NodePtr child, int z) {
    child->z_ = z;
    // After every child with z <= this one: equal z keeps arrival order.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int value, const NodePtr& c) { return value < c->z_; });
    children_.insert(pos, std::move(child));
}

// Returns children_.size() when the node is not in the list; callers must compare against that
// before using the index.
size_t Node::indexOfChild(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    return children_.size();
}

NodePtr Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// The index must be valid. The exit hooks and cleanup run while the child is still in the list and
// still has its parent, so they can reach both.
void Node::detachChild(size_t index, bool cleanup) {
    NodePtr keep = children_[index];  // alive until the end of this call
    if (keep->running_) {
        keep->onExitTransitionDidStart();
        keep->onExit();
    }
    // Comes after onExit(), which clears running_; cleanup() marks the node as cleaned up only
    // when it is not running.
    if (cleanup) keep->cleanup();
    // onExit may have changed the children; find it again.
    size_t i = indexOfChild(keep.get());
    if (i < children_.size()) children_.erase(children_.begin() + static_cast<long>(i));
    keep->parent_ = nullptr;
    childrenChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    size_t i = indexOfChild(child);
    if (i < children_.size())
        detachChild(i, cleanup);
    else
        child->reportMisuse(kRemovedNonChild, "removing a node that is not a child");
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (NodePtr c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

// The parent may hold the last reference, in which case this node is destroyed before the call
// returns, and the caller must not touch it afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The copy keeps each child alive through its hooks, even if one of them removes a sibling.
    std::vector<NodePtr> snapshot = children_;
    if (!snapshot.empty()) childrenChanged();
    for (auto& c : snapshot) {
        if (c->running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        // The cleared pointer is also the mark by which the erase below picks the children to drop
        // in one pass.
        c->parent_ = nullptr;
    }
    // Children added by an onExit above stay.
    std::erase_if(children_, [](const NodePtr& c) { return c->parent_ == nullptr; });
}

// Changes the list only: a running child gets no exit or enter hooks, and its actions and timers
// go on undisturbed.
void Node::reorderChild(Node* child, int z) {
    size_t i = indexOfChild(child);
    if (i >= children_.size()) return;
    // Holds the child across the erase, which might otherwise drop its last reference.
    NodePtr keep = children_[i];
    children_.erase(children_.begin() + static_cast<long>(i));
    insertChild(std::move(keep), z);  // moves to the end of its new z group
    childrenChanged();
}

// ---- Geometry ----

void Node::setPosition(Vec2 p) {
    if (setIfChanged(position_, p)) markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (setIfChanged(anchor_, a)) markTransformDirty();
}

// Goes through the virtual getContentSize(), so a subclass that computes its size must mark the
// transform dirty when that size changes: the offset is baked into the cached matrix. Example:
// size 100 by 50 with anchor (0.5, 0.5) gives (50, 25).
Vec2 Node::getAnchorPointInPoints() const {
    Size s = getContentSize();
    return {anchor_.x * s.width, anchor_.y * s.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (setIfChanged(ignoreAnchor_, ignore)) markTransformDirty();
}

void Node::setContentSize(Size s) {
    if (setIfChanged(contentSize_, s)) markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setScaleX(float s) { setScale(s, scaleY_); }

void Node::setRotation(float degrees) {
    if (setIfChanged(rotation_, degrees)) markTransformDirty();
}

// ---- Appearance ----

void Node::setVisible(bool v) {
    if (setIfChanged(visible_, v)) changed();
}
void Node::setOpacity(uint8_t o) {
    if (setIfChanged(opacity_, o)) changed();
}
void Node::setColor(Color3B c) {
    if (setIfChanged(color_, c)) changed();
}
void Node::setCascadeOpacityEnabled(bool on) {
    if (setIfChanged(cascadeOpacity_, on)) changed();
}
void Node::setCascadeColorEnabled(bool on) {
    if (setIfChanged(cascadeColor_, on)) changed();
}

// ---- Transforms ----

const Affine& Node::nodeToParentTransform() const {
    // The cache is mutable, so this const getter may write to it; the returned reference shows
    // later rebuilds too.
    if (!transformDirty_) return localTransform_;
    Vec2 ap = getAnchorPointInPoints();
    float rad = rotation_ * static_cast<float>(M_PI) / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Clockwise rotation with y up: x' = x cos + y sin, y' = -x sin + y cos.
    Affine m;
    // Example: 90 degrees at scale 1 gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) turns
    // to (0, -1), which is clockwise with y up.
    m.a = cs * scaleX_;
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    // The anchor point lands on the position (or, when ignored, on position + anchor offset).
    Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    // Example: size 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 2, no rotation: ap is
    // (50, 25), tx = 200 - 100 = 100 and ty = 100 - 50 = 50, so the centre lands on (200, 100).
    m.tx = pivot.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pivot.y - (m.b * ap.x + m.d * ap.y);
    localTransform_ = m;
    transformDirty_ = false;
    return localTransform_;
}

// Each parent is multiplied on the left, so the node's own transform applies first and the root's
// last. The cost grows with the depth of the node.
Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const { return nodeToParentTransform().boundsOf(getContentSize()); }

// ---- Running state ----

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their hooks enters at once
    // through addChild().
    running_ = true;
    cleanedUp_ = false;
    if (Director* d = Director::instanceIfAlive()) {
        d->getScheduler().resumeTarget(this);
        d->getActionManager().resumeTarget(this);
    }
    std::vector<NodePtr> snapshot = children_;
    // An earlier hook may have removed a child in the copy, or removed and added it again so that
    // it already runs; both are skipped.
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<NodePtr> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<NodePtr> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    if (Director* d = Director::instanceIfAlive()) {
        // Paused rather than dropped, so a node taken out without cleanup carries on where it
        // stopped when it enters again.
        d->getScheduler().pauseTarget(this);
        d->getActionManager().pauseTarget(this);
    }
    std::vector<NodePtr> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    // Cleaning a node that still runs only empties its actions and timers. It is not marked, so it
    // may schedule again without a misuse report.
    cleanedUp_ = !running_;
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<NodePtr> snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

// ---- Actions ----

ActionPtr Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused and waits for onEnter() to resume
    // it.
    Director::shared().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    // Does nothing without a live director, so cleanup() can still run once the director is gone.
    if (Director* d = Director::instanceIfAlive()) d->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::instanceIfAlive()) d->getActionManager().removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::shared().getActionManager().numberOfRunningActions(this);
}

std::vector<std::string> Node::runningActionNames() const {
    return Director::shared().getActionManager().runningActionNames(this);
}

// ---- Scheduling ----

void Node::scheduleUpdate() {
    noteScheduling();
    // Calling this twice is harmless, because the scheduler keeps one live update entry for a
    // target.
    Director::shared().getScheduler().scheduleUpdate(this, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    if (Director* d = Director::instanceIfAlive()) d->getScheduler().unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    noteScheduling();
    Director::shared().getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    noteScheduling();
    Director::shared().getScheduler().scheduleOnce(std::move(callback), this, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::instanceIfAlive()) d->getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::shared().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllSelectors() {
    if (Director* d = Director::instanceIfAlive()) d->getScheduler().unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

// ---- Drawing ----

void Node::updateDisplayed(uint8_t parentOpacity, Color3B parentColor) {
    // Integer arithmetic that rounds down: 128 under a parent at 128 gives 16384 / 255 = 64, and a
    // parent at 255 leaves the value unchanged.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
}

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!visible_) return;
    uint8_t inheritedOpacity = 255;
    Color3B inheritedColor;
    if (parent_) {
        // The parent's displayed values were computed earlier in its own visit(), so a parent must
        // be visited before its children.
        if (parent_->cascadeOpacity_) inheritedOpacity = parent_->displayedOpacity_;
        if (parent_->cascadeColor_) inheritedColor = parent_->displayedColor_;
    }
    updateDisplayed(inheritedOpacity, inheritedColor);
    Affine world = parentTransform * nodeToParentTransform();
    const Rect* view = visibleRect();
    // The grid is asked in this node's space, so world must be invertible. A scale of 0 on either
    // axis makes the determinant 0 and falls through to the plain walk.
    if (view && children_.size() >= ChildGrid::kMinChildren && world.a * world.d - world.b * world.c != 0) {
        // Many children inside a scroll view (a board): only those in view are visited.
        if (!grid_) grid_ = std::make_unique<ChildGrid>();
        // The view is mapped back into this node's space, where the children are placed. Under
        // rotation its axis-aligned bounds cover more than the view, which costs some extra visits
        // but hides nothing.
        const std::vector<uint32_t>& shown = grid_->query(children_, world.inverted().boundsOf(*view));
        size_t i = 0;
        // Relies on the indices being in ascending order, which is z order: the first loop stops
        // at the first child with z of 0 or more, and the second goes on from there after draw().
        for (; i < shown.size() && children_[shown[i]]->z_ < 0; ++i) children_[shown[i]]->visit(renderer, world);
        draw(renderer, world);
        for (; i < shown.size(); ++i) children_[shown[i]]->visit(renderer, world);
        return;
    }
    visitChildren(renderer, world, true);
    draw(renderer, world);
    visitChildren(renderer, world, false);
}

void Node::visitChildren(Renderer& renderer, const Affine& world, bool negative) {
    // Index loop over the live list: drawing does not change the tree, and no copy is made
    // per frame. Children are sorted by z, so the negative ones come first.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        // Example with z values -1, 0, 2: the negative pass visits -1 and stops at 0; the other
        // pass skips -1 and visits 0 and 2.
        if ((c->z_ < 0) != negative) {
            if (negative) break;
            continue;
        }
        c->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const Affine&) {}

bool Node::drawSize(Size&) const { return false; }

}  // namespace ember
