// The node tree: draw order by z and arrival, lookup, removal with and without cleanup,
// transforms, drawing order and cascading.
#include <cmath>

#include "TestSupport.h"

namespace ember::test {
namespace {

// Checks the scene tree through its public calls: how children are sorted, found, moved and
// removed, how points pass through nested transforms, and in which order and colour sprites reach
// the renderer. Tests that need timers or actions to run put their nodes under runScene() and step
// time with frames(), since nodes outside the running scene stand still. Tests of order,
// transforms and drawing build a loose tree and ask it directly, handing visit() a
// RecordingRenderer where they need the quads. Nodes are shared pointers, so a test can inspect a
// removed node only while it keeps a reference of its own.
class NodeTree : public EngineTest {};

// Reads the children in the order the node stores them, so comparing tags checks the sorting
// without comparing pointers.
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> tags;
    for (auto& c : n.getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTree, EqualZKeepsArrivalOrderAndReorderMovesToTheEndOfTheGroup) {
    auto root = Node::create();
    // (z, tag) in arrival order.
    const std::pair<int, int> adds[] = {{1, 10}, {0, 20}, {1, 11}, {-1, 30}, {0, 21}, {1, 12}, {-1, 31}};
    for (auto [z, tag] : adds) root->addChild(Node::create(), z, tag);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{30, 31, 20, 21, 10, 11, 12}));

    // The z stays 1, yet the call counts as a new arrival: tag 10 goes behind 11 and 12.
    root->reorderChild(root->getChildByTag(10).get(), 1);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{30, 31, 20, 21, 11, 12, 10}));
    // Going from z -1 to 0, tag 31 joins behind 20 and 21, although it was added after both only
    // by chance of the list above.
    root->reorderChild(root->getChildByTag(31).get(), 0);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{30, 20, 21, 31, 11, 12, 10}));
}

TEST_F(NodeTree, ChildByTagFindsTheFirstAndRemovalByTagDetaches) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(b, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // Both children carry tag 7, so this takes only the first, a; the lookup that follows then
    // finds b.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), b);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), root.get());
    // A node moved to another parent leaves the first one.
    auto other = Node::create();
    // No removal call comes first: addChild itself has to detach b from root, or b would stand in
    // two child lists with one parent pointer.
    other->addChild(b);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParent(), other.get());
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndTimersOfTheWholeSubtree) {
    auto scene = runScene();
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, 0, "p");
    child->schedule([&](float) { ++childTicks; }, 0, "c");
    // Ten seconds is far longer than the frames run here, so the action can only end through the
    // cleanup.
    child->runAction(MoveBy::create(10, {100, 0}));
    frames(2);
    ASSERT_EQ(childTicks, 2);
    ASSERT_EQ(child->getNumberOfRunningActions(), 1u);

    // Only the parent is removed, so the child's timer and action show that the cleanup goes down
    // the subtree. The local pointers keep both nodes alive for the checks below.
    parent->removeFromParent(true);
    frames(3);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTree, RemovalWithoutCleanupPausesAndAddingBackResumes) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    float x = n->getPositionX();
    // The local pointer n keeps the node alive while it has no parent; its action has to survive
    // the ten frames outside the scene and go on from the same x.
    n->removeFromParent(false);
    frames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), x);  // paused, not lost
    scene->addChild(n);
    frames(10);
    EXPECT_GT(n->getPositionX(), x);
}

TEST_F(NodeTree, ACallBackThatRemovesItsOwnLastOwnedNodeIsSafe) {
    auto scene = runScene();
    std::weak_ptr<Node> watch;
    int after = 0;
    {
        // The inner block drops the test's own reference, which leaves the scene as the only
        // owner. The removal then gives up that owner while the node's own action is still
        // running; the weak pointer shows afterwards that nothing kept the node.
        auto n = Node::create();
        watch = n;
        scene->addChild(n);
        n->runAction(Sequence::create({CallFunc::create([](Node* self) { self->removeFromParent(true); }),
                                       CallFunc::create([&] { ++after; })}));
        n->schedule([&](float) { ++after; }, 0, "tick");
    }
    frames(3);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);  // actions run before timers: the cleanup stopped both
}

TEST_F(NodeTree, ATimerThatRemovesItsNodeStopsItAndItsSiblingsStillRun) {
    auto scene = runScene();
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int aRuns = 0, bRuns = 0;
    // The callback captures a raw pointer, since a captured shared pointer would make the timer
    // one more owner of its own node. After a.reset() the scene alone holds it.
    Node* aRaw = a.get();
    a->schedule([&aRuns, aRaw](float) { ++aRuns; aRaw->removeFromParent(true); }, 0, "a");
    b->schedule([&](float) { ++bRuns; }, 0, "b");
    a.reset();
    frames(3);
    EXPECT_EQ(aRuns, 1);
    // Three runs in three frames mean that b was not skipped in the frame where the timer before
    // it vanished from the list.
    EXPECT_EQ(bRuns, 3);
}

// One node without a parent and one point in it. The expected point is the local one minus anchor
// times size, then scaled, rotated and moved by the position. For "scale about the anchor" the
// anchor lies at (20, 10), so (0, 0) becomes (-20, -10), scaled by 2 and 3 (-40, -30), and with
// (100, 200) added (60, 170).
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float sx, sy, rotation;
    Vec2 local, expectedWorld;
};

// Misuse of the tree does what it did (a second add moves the child, removing a stranger does
// nothing, a timer on a cleaned-up node is kept paused) and says so in one line, once a kind for
// each node.
TEST_F(NodeTree, MisuseIsLoggedOnceAKindForEachNode) {
    setLogEcho(false);
    clearCapturedLog();
    auto root = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    root->addChild(a, 0, 1);
    root->addChild(b, 0, 2);
    root->addChild(a, 0, 1);
    root->addChild(a, 0, 1);
    // The repeated add puts a behind b in their z group, and the child list still holds it once.
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 1}));
    auto stranger = Node::create();
    root->removeChild(stranger.get());
    root->removeChild(stranger.get());
    root->removeChild(b.get());  // with cleanup
    int runs = 0;
    // schedule and scheduleOnce on the cleaned-up node count as the same kind of misuse, so the
    // two calls leave one line in the log.
    b->schedule([&](float) { ++runs; }, 0, "late");
    b->scheduleOnce([&](float) { ++runs; }, 0, "later");
    frames(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{
                                 "ember: scene: child added twice to the same parent (a node, tag 1)",
                                 "ember: scene: removing a node that is not a child (a node, tag -1)",
                                 "ember: scene: scheduling on a node that was removed and cleaned up (a node, tag 2)",
                             }));
    // Added again it is alive: its timers are no misuse.
    clearCapturedLog();
    root->addChild(b);
    b->schedule([&](float) { ++runs; }, 0, "again");
    EXPECT_TRUE(capturedLog().empty());
    setLogEcho(true);
}

TEST_F(NodeTree, WorldTransformsFollowAnchorScaleAndClockwiseRotation) {
    const TransformCase cases[] = {
        {"anchor at the centre", {100, 200}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 190}},
        {"scale about the anchor", {100, 200}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {0, 0}, {60, 170}},
        {"bottom-left anchor", {10, 10}, {0, 0}, {40, 20}, 2, 2, 0, {40, 20}, {90, 50}},
        {"90 degrees clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
        {"clockwise about the centre", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, {20, 10}, {50, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3);
        // The inverse has to lead back to the starting point; the tolerance allows for rounding in
        // the rotation.
        Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

TEST_F(NodeTree, NestedTransformsComposeAndTheCacheFollowsEverySetter) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
    // The child gives (10 + 1, 5 + 1) = (11, 6), the parent doubles it to (22, 12) and adds 100 to
    // each: (122, 112).
    Vec2 w = child->convertToWorldSpace({1, 1});
    EXPECT_FLOAT_EQ(w.x, 122);
    EXPECT_FLOAT_EQ(w.y, 112);
    parent->setPosition(0, 0);  // must not use a stale cached transform
    child->setScaleX(3);
    // With the child's x scale of 3 the point is (3 + 10, 1 + 5) = (13, 6) in the parent, doubled
    // to (26, 12). A stale matrix in either node would give another result.
    w = child->convertToWorldSpace({1, 1});
    EXPECT_FLOAT_EQ(w.x, 26);
    EXPECT_FLOAT_EQ(w.y, 12);
}

TEST_F(NodeTree, BoundingBoxIsTheTransformedContentInTheParent) {
    auto n = Sprite::create();
    n->setTextureRect(Rect(0, 0, 40, 20));  // anchor at the centre
    n->setPosition(100, 100);
    n->setRotation(90);
    // The quarter turn swaps the sides: 20 wide and 40 high around (100, 100), which puts the
    // lower left corner at (90, 80).
    Rect r = n->boundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.origin.y, 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
}

TEST_F(NodeTree, LayersKeepTheirCornerAtThePositionAndScaleAboutTheirCentre) {
    auto layer = Layer::create();  // window-sized 810 x 1438
    layer->setPosition(0, 0);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
    layer->setScale(2);
    // (405, 719) is half of 810 x 1438, the pivot of the scale, so it stays put while the layer
    // doubles around it.
    Vec2 centre = layer->convertToWorldSpace({405, 719});
    EXPECT_NEAR(centre.x, 405, 1e-3);
    EXPECT_NEAR(centre.y, 719, 1e-3);
}

// Draw order: children with negative z, the node itself, then the rest; hidden subtrees skipped.
TEST_F(NodeTree, VisitDrawsNegativeZFirstThenItselfThenTheRest) {
    auto root = Sprite::create();
    root->setTextureRect(Rect(0, 0, 1, 1));
    root->setColor({1, 1, 1});
    // The id goes into the colour so that a recorded quad can be traced back to its sprite; the
    // root has id 1.
    auto mk = [&](int z, uint8_t id, bool visible = true) {
        auto s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 1, 1));
        s->setColor({id, id, id});
        s->setVisible(visible);
        root->addChild(s, z);
        return s;
    };
    mk(2, 5);
    mk(-1, 2);
    auto hidden = mk(0, 9, false);
    hidden->addChild(Sprite::create());  // inside a hidden parent: never drawn
    mk(0, 4);
    mk(-3, 3);

    RecordingRenderer r;
    root->visit(r, Affine::identity());
    std::vector<int> order;
    // Each visible sprite arrives as a batch of its own, and the red of its first vertex is the
    // id. The hidden sprite's 9 must not turn up.
    for (auto& b : r.batches) order.push_back(b.quads[0].bl.color.r);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4, 5}));
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenAsked) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 255});
    auto child = Sprite::create();
    child->setTextureRect(Rect(0, 0, 1, 1));
    parent->addChild(child);
    RecordingRenderer r;
    parent->visit(r, Affine::identity());
    // Both cascade flags are off by default, so the child keeps its own opaque white.
    EXPECT_EQ(r.batches.at(0).quads[0].bl.color, (Color4B{255, 255, 255, 255}));

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->visit(r, Affine::identity());
    // The recorder keeps the earlier batch, so the second visit is at index 1. The parent's 128
    // reaches only the alpha; the colour is not multiplied by it.
    EXPECT_EQ(r.batches.at(1).quads[0].bl.color, (Color4B{255, 0, 255, 128}));
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
    auto scene = runScene();
    auto n = Node::create();
    auto grandchild = Node::create();
    n->addChild(grandchild);
    EXPECT_FALSE(grandchild->isRunning());
    scene->addChild(n);
    // Entering has to reach nodes that were attached before their parent joined the scene, and
    // exiting has to reach them again.
    EXPECT_TRUE(grandchild->isRunning());
    n->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());
}

}  // namespace
}  // namespace ember::test
