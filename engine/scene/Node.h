// The scene-graph node: a tree ordered by z, with a local transform, colour and opacity,
// running state (actions and timers run only while the node is in the running scene) and
// the accessors a scene dump needs.
//
// Every setter that changes what the node shows, and every change of the tree, asks the director
// to draw the next frame (FrameRequest.h); nothing else needs to remember it.
//
// Ownership: children are held by std::shared_ptr in their parent; the parent pointer is raw.
// Create nodes with the static create() of their class (nullptr when init fails).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace ember {

class Renderer;
class Action;
class ChildGrid;
class Node;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kInvalidTag = -1;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // One-time set-up run by create(); subclasses chain to their base and return false on failure.
    virtual bool init();

    // --- Kind and class names (scene dump) ---
    virtual const char* kindName() const { return "Node"; }
    // The game's own class name, e.g. "GScene"; empty for plain engine nodes.
    virtual std::string className() const { return {}; }

    // --- Tree ---
    // Equal z keeps arrival order: a child added later draws after its equals.
    void addChild(NodePtr child);
    void addChild(NodePtr child, int z);
    void addChild(NodePtr child, int z, int tag);
    Node* getParent() const { return parent_; }
    // Children in draw order (ascending z, then arrival).
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // First child with this tag, or nullptr.
    NodePtr getChildByTag(int tag) const;
    template <class T>
    std::shared_ptr<T> getChildByTagAs(int tag) const {
        return std::dynamic_pointer_cast<T>(getChildByTag(tag));
    }
    // cleanup = true stops the actions and timers of the child and all its descendants.
    void removeChild(Node* child, bool cleanup = true);
    void removeChild(const NodePtr& child, bool cleanup = true) { removeChild(child.get(), cleanup); }
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);
    int getZOrder() const { return z_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- Geometry (parent space, design units) ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised (0..1) point of the content that sits at the position and that scale and
    // rotation turn around.
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes keep their bottom-left corner at the position whatever the anchor
    // (they still scale and rotate around the anchor).
    void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void setContentSize(Size s);
    virtual Size getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);

    // --- Appearance ---
    void setVisible(bool v);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c);
    Color3B getColor() const { return color_; }
    // When on, children multiply their opacity/colour by this node's displayed one.
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    // Opacity and colour after cascading, as of the last draw.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    Color3B getDisplayedColor() const { return displayedColor_; }

    // --- Transforms ---
    const Affine& nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle (0, 0, w, h) in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // --- Running state ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's and its descendants' actions and timers (removal with cleanup).
    virtual void cleanup();

    // --- Actions ---
    // Returns the action (started at the next frame's action step).
    ActionPtr runAction(ActionPtr action);
    void stopAllActions();
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;
    std::vector<std::string> runningActionNames() const;

    // --- Scheduling (see Scheduler for the timing rules) ---
    // update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Seconds until update() next has something to do, so that a host may sleep until then: 0 =
    // every frame (the default), a negative number = nothing until a call or input changes the
    // node. A node that answers more than 0 still gets every frame that runs, with its dt.
    virtual float nextUpdateIn() const { return 0; }
    // A timed callback under a key; interval 0 = every frame; repeat = extra runs after the
    // first (kRepeatForever); the first run comes after delay (or after interval when delay is 0).
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // --- Drawing ---
    // Draws this node and its subtree: children with negative z, itself, then the others.
    virtual void visit(Renderer& renderer, const Affine& parentTransform);
    // Submits this node's own quads; world is its node-to-screen transform.
    virtual void draw(Renderer& renderer, const Affine& world);
    // When everything draw() submits lies inside the local rectangle (0, 0, size): true, with
    // the size. Such a node without children is skipped while it is out of a scroll view's
    // view. False (the default) for nodes that draw where they like (particles).
    virtual bool drawSize(Size& size) const;

    // A place in its owner's list that the owner keeps on the node (-1: none), so that an
    // operation handed the node finds its place without a search.
    void setIndexInOwner(int index) { indexInOwner_ = index; }
    int getIndexInOwner() const { return indexInOwner_; }

protected:
    // Recomputes displayed opacity and colour from what the parent passes down.
    void updateDisplayed(uint8_t parentOpacity, Color3B parentColor);
    void visitChildren(Renderer& renderer, const Affine& world, bool negative);
    // The local transform changed: it is recomputed, and the picture redrawn.
    void markTransformDirty();
    // The part of the screen a clipping ancestor (a scroll view) leaves visible while this
    // subtree is drawn, in world space; null when nothing clips. A node whose whole quad lies
    // outside it submits nothing, so a large board costs what is in view.
    static const Rect* visibleRect();
    static void setVisibleRect(const Rect* rect);
    // What this node draws moved or changed size within its parent (for the parent's index of
    // its children; markTransformDirty calls it).
    void boundsChanged();
    // Something this node draws changed (its own setters and subclasses call this): the next
    // frame is drawn. Setters call it only when a value really changes, so code that sets the
    // same value every frame keeps the screen at rest.
    static void changed();
    // Stores value in field; true when that changed it (setters then ask for a frame).
    template <class T>
    static bool setIfChanged(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    Size contentSize_;
    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

private:
    friend class ChildGrid;
    static constexpr uint32_t kNoGridSlot = 0xffffffffu;

    void insertChild(NodePtr child, int z);
    void childrenChanged();
    void detachChild(size_t index, bool cleanup);
    size_t indexOfChild(const Node* child) const;

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    int z_ = 0;
    int tag_ = kInvalidTag;
    bool running_ = false;
    bool updateScheduled_ = false;
    int indexInOwner_ = -1;
    // Misuse of the tree is logged, once a kind for each node (a loop cannot flood the log).
    enum Misuse : uint8_t { kAddedTwice = 1, kRemovedNonChild = 2, kScheduledDead = 4 };
    void reportMisuse(Misuse kind, const char* what);
    void noteScheduling();
    uint8_t misuseLogged_ = 0;
    bool cleanedUp_ = false;  // removed with cleanup and not running again since
    mutable Affine localTransform_;
    mutable bool transformDirty_ = true;
    // The index of many children, made when such a node is drawn inside a scroll view; this
    // node's place in its parent's index.
    std::unique_ptr<ChildGrid> grid_;
    uint32_t gridSlot_ = kNoGridSlot;
    bool gridLoose_ = false;
};

// Builds a node of type T with constructor arguments, runs init(), returns nullptr on failure.
template <class T, class... Args>
std::shared_ptr<T> makeNode(Args&&... args) {
    auto node = std::make_shared<T>(std::forward<Args>(args)...);
    if (!node->init()) return nullptr;
    return node;
}

}  // namespace ember
