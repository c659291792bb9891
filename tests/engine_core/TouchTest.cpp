// Touch dispatch: priority order, claiming, swallowing, who is offered a touch at all; menus,
// image items and toggles.
#include "TestSupport.h"

namespace ember::test {
namespace {

// A layer that records what it receives.
struct Probe : Layer {
    // Prefixes each log entry, so one shared log shows both which layer was called and in what
    // order.
    std::string name;
    // Returned from onTouchBegan. With false the layer has seen the touch begin but gets none of
    // its later events.
    bool claim = true;
    // Not owned; a probe with a null log records nothing. The vector has to outlive the probe's
    // last callback.
    std::vector<std::string>* log = nullptr;
    // Runs after the began entry is logged and before the claim is returned, so a test can change
    // the scene in the middle of a dispatch.
    std::function<void()> onBegan;
    bool onTouchBegan(Touch&) override {
        if (log) log->push_back(name + ".began");
        // The hook may take this layer out of the scene, and claim is still read afterwards, so
        // the dispatch has to keep the layer alive across the whole call.
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(Touch&) override {
        if (log) log->push_back(name + ".moved");
    }
    void onTouchEnded(Touch& t) override {
        // An alternate tap ends through the same callback as a plain one; only the flag on the
        // touch tells them apart, hence the separate suffix.
        if (log) log->push_back(name + (t.isAlternate() ? ".alternate" : ".ended"));
    }
};

// Fixture for the dispatch rules. Probes built here write into the one log_, so comparing the
// whole log checks order, claims and calls that must not happen all at once.
class TouchRules : public EngineTest {
protected:
    // Builds a touch-enabled probe that is in no scene yet; it is offered touches only after the
    // test has added it. Lower priority values are served first, so -129 goes ahead of 0.
    std::shared_ptr<Probe> probe(const std::string& name, int priority, bool swallow, bool claim = true) {
        auto p = makeNode<Probe>();
        p->name = name;
        p->claim = claim;
        p->log = &log_;
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallow);
        p->setTouchEnabled(true);
        return p;
    }
    // Presses and releases finger 0 at one point with no move between. Probes claim by their flag
    // and ignore the position, so the default point serves them; the menu tests pass a point that
    // hits or misses an item.
    void tap(Vec2 p = {100, 100}) {
        director().touchesBegan(0, p);
        director().touchesEnded(0, p);
    }
    std::vector<std::string> log_;
};

// The watcher at -200 claims without swallowing, so the touch goes on to the popup at -129. That
// one claims and swallows, so the screen at 0 is not offered it. Both claimants then get the end
// of the touch, in the same order as its beginning.
TEST_F(TouchRules, LowerPriorityFirstAndASwallowingClaimHidesTheTouchFromTheRest) {
    auto scene = runScene();
    scene->addChild(probe("screen", 0, true));
    scene->addChild(probe("popup", -129, true));
    scene->addChild(probe("watcher", -200, false));
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"watcher.began", "popup.began", "watcher.ended", "popup.ended"}));
}

// A popup that closes on the touch that dismisses it: the closing touch reaches nothing below.
TEST_F(TouchRules, ASwallowingClaimantThatRemovesItselfStillHidesTheTouch) {
    auto scene = runScene();
    scene->addChild(probe("screen", 0, true));
    auto popup = probe("popup", -129, true);
    // Captured raw because a shared_ptr to the popup inside its own hook would be a cycle that
    // keeps it alive for good.
    popup->onBegan = [raw = popup.get()] { raw->removeFromParent(true); };
    scene->addChild(popup);
    // Leaves the scene as the popup's owner, so the removal inside onBegan drops the last
    // reference held outside the dispatch.
    popup.reset();
    tap();
    // There is no popup.ended: the removed popup gets nothing more of this touch, while the claim
    // it returned after leaving still hides the touch from the screen.
    EXPECT_EQ(log_, (std::vector<std::string>{"popup.began"}));
    tap();  // gone now: the screen gets the next one
    EXPECT_EQ(log_, (std::vector<std::string>{"popup.began", "screen.began", "screen.ended"}));
}

// The alternate tap goes the way a tap goes (a popup above still swallows it), marked alternate,
// and leaves a finger that is down alone.
TEST_F(TouchRules, TheAlternateTapGoesWhereATapGoesMarkedAlternate) {
    auto scene = runScene();
    scene->addChild(probe("screen", 0, true));
    // Finger 0 stays down across the alternate tap. The screen.ended at its release shows that the
    // tap neither ended nor replaced the finger's own touch.
    director().touchesBegan(0, {5, 5});
    director().alternateTap({100, 100});
    director().touchesEnded(0, {5, 5});
    EXPECT_EQ(log_, (std::vector<std::string>{"screen.began", "screen.began", "screen.alternate", "screen.ended"}));
    log_.clear();
    scene->addChild(probe("popup", -129, true));
    // One call sends both the beginning and the end, so two entries appear without a release from
    // the test.
    director().alternateTap({100, 100});
    EXPECT_EQ(log_, (std::vector<std::string>{"popup.began", "popup.alternate"}));
}

// top is offered the touch first, as 0 is below 10, but returns false. Its swallow flag then has
// no effect, because swallowing applies only to a touch the handler claimed. bottom claims it, and
// the move and the end go to bottom alone.
TEST_F(TouchRules, AnUnclaimedTouchFallsThroughAndOnlyClaimantsGetTheRest) {
    auto scene = runScene();
    scene->addChild(probe("bottom", 10, true));
    scene->addChild(probe("top", 0, true, /*claim=*/false));
    director().touchesBegan(0, {1, 1});
    director().touchesMoved(0, {2, 2});
    director().touchesEnded(0, {2, 2});
    EXPECT_EQ(log_, (std::vector<std::string>{"top.began", "bottom.began", "bottom.moved", "bottom.ended"}));
}

// All three share priority 0, so the order of registration decides, last one first. Adding parent
// enters it and then its child, and later comes after both, which gives later, child, parent. None
// of them swallows, so each one sees the touch.
TEST_F(TouchRules, EqualPrioritiesGoToTheLaterRegisteredFirst) {
    auto scene = runScene();
    auto parent = probe("parent", 0, false);
    parent->addChild(probe("child", 0, false));  // enters after its parent
    scene->addChild(parent);
    scene->addChild(probe("later", 0, false));
    director().touchesBegan(0, {1, 1});
    EXPECT_EQ(log_, (std::vector<std::string>{"later.began", "child.began", "parent.began"}));
}

// Covers five states: inside a hidden parent, hidden itself, disabled, never added, and added then
// removed. No probe here swallows, so a handler wrongly offered the touch cannot mask another one.
TEST_F(TouchRules, HiddenNotRunningAndDisabledHandlersAreNotOffered) {
    auto scene = runScene();
    auto hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    hiddenParent->addChild(probe("insideHidden", 0, false));
    scene->addChild(hiddenParent);
    auto hidden = probe("hidden", 0, false);
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto off = probe("off", 0, false);
    off->setTouchEnabled(false);
    scene->addChild(off);
    // The locals keep detached and removed alive through both taps, so their absence from the log
    // cannot come from their having been destroyed.
    auto detached = probe("detached", 0, false);  // never added to the scene
    auto removed = probe("removed", 0, false);
    scene->addChild(removed);
    removed->removeFromParent();
    tap();
    EXPECT_TRUE(log_.empty());
    // The same node gets touches again without being added anew, so being hidden matters only
    // while it lasts.
    hidden->setVisible(true);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"hidden.began", "hidden.ended"}));
}

// killer at 0 runs before victim at 5, and its hook removes victim while the touch is still being
// handed out. victim must not even get began. A dispatcher that walked a list of handlers taken at
// the start, without checking them again, would fail here or call a freed object.
TEST_F(TouchRules, AHandlerRemovedDuringADispatchIsNotCalledAgain) {
    auto scene = runScene();
    auto victim = probe("victim", 5, false);
    auto killer = probe("killer", 0, false);
    Probe* victimRaw = victim.get();
    // Good for one touch only: once victim is removed nothing in the test owns it, so victimRaw
    // must not be used by a second tap.
    killer->onBegan = [victimRaw] { victimRaw->removeFromParent(); };
    scene->addChild(victim);
    scene->addChild(killer);
    victim.reset();  // the scene held the only other reference
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"killer.began", "killer.ended"}));
}

// A popup that closes itself on the tap that touches it: the tap still reaches nothing below.
TEST_F(TouchRules, ASwallowingHandlerThatRemovesItselfWhileClaimingStillHidesTheTouch) {
    auto scene = runScene();
    // -128 is the priority a Menu has, one step behind the popup's -129.
    scene->addChild(probe("below", -128, true));
    auto popup = probe("popup", -129, true);
    Probe* popupRaw = popup.get();
    // Uses the default argument of removeFromParent, where the earlier self-removal test passes
    // true.
    popup->onBegan = [popupRaw] { popupRaw->removeFromParent(); };
    scene->addChild(popup);
    popup.reset();
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"popup.began"}));
    // below gets this tap in full, so it was the popup's claim, not anything about below, that
    // kept the first one away.
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"popup.began", "below.began", "below.ended"})) << "once it is gone";
}

// Adds real menu items to the touch fixture. What an item covers follows from its image size and
// position, so the PNGs are written with known sizes and a test can work out which points hit.
class Menus : public TouchRules {
protected:
    void SetUp() override {
        TouchRules::SetUp();
        // Both button images are 100 by 50, so switching to the pressed one does not change the
        // size of the item.
        writePng("button.png", 100, 50);
        writePng("button_on.png", 100, 50);
        // The two toggle images differ in size, 40 and 60, so getContentSize() tells which one is
        // shown.
        writePng("a.png", 40, 40);
        writePng("b.png", 60, 60);
        scene_ = runScene();
    }
    // Placing the menu at 0,0 makes an item's position its screen position too, so tests can tap
    // at the same coordinates they gave to setPosition. The menu is already in the running scene
    // on return.
    std::shared_ptr<Menu> menuWith(std::vector<MenuItemPtr> items) {
        auto m = Menu::create(std::move(items));
        m->setPosition(0, 0);
        scene_->addChild(m);
        return m;
    }
    ScenePtr scene_;
};

// The first tap hits the item, and the menu keeps it from the screen layer even though that layer
// was added later. The second, at 400,400, is outside the item, so the menu does not claim it and
// it falls through to the screen.
TEST_F(Menus, AMenuAtMinus128BeatsAScreenLayerAt0AndLeavesItTheTouchesItMisses) {
    int pressed = 0;
    auto item = MenuItemImage::create("button.png", "button_on.png", [&](Node*) { ++pressed; });
    item->setPosition(200, 200);  // covers 150..250 x 175..225
    menuWith({item});
    scene_->addChild(probe("screen", 0, true));
    tap({200, 200});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log_.empty());
    tap({400, 400});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"screen.began", "screen.ended"}));
}

// Selection follows the finger, and only the place of release decides. The first touch ends off
// the item and does nothing. The second slides off and returns to 210,210, which is inside
// 150..250 x 175..225, so it counts as a press.
TEST_F(Menus, SelectedOnBeganUnselectedWhenMovedOffActivatedOnlyWhenEndedOnIt) {
    int pressed = 0;
    auto item = MenuItemImage::create("button.png", "button_on.png", [&](Node*) { ++pressed; });
    item->setPosition(200, 200);
    menuWith({item});
    director().touchesBegan(0, {200, 200});
    EXPECT_TRUE(item->isSelected());
    director().touchesMoved(0, {400, 400});
    EXPECT_FALSE(item->isSelected());
    director().touchesEnded(0, {400, 400});
    EXPECT_EQ(pressed, 0);

    director().touchesBegan(0, {200, 200});
    director().touchesMoved(0, {400, 400});
    director().touchesMoved(0, {210, 210});  // back on it
    director().touchesEnded(0, {210, 210});
    EXPECT_EQ(pressed, 1);
    // Activation clears the selection as well, so the item is not left looking pressed.
    EXPECT_FALSE(item->isSelected());
}

// One counter runs through all the cases. It has to stay 0 while the item is disabled, hidden and
// then covered by the popup, so the single press at the end can only come from the last tap.
TEST_F(Menus, DisabledOrHiddenItemsAreNotHitAndPriorityIsSettable) {
    int pressed = 0;
    auto item = MenuItemImage::create("button.png", "button_on.png", [&](Node*) { ++pressed; });
    item->setPosition(200, 200);
    auto menu = menuWith({item});
    item->setEnabled(false);
    tap({200, 200});
    // Enabled again before it is hidden, so the next tap is refused for being invisible and for no
    // other reason.
    item->setEnabled(true);
    item->setVisible(false);
    tap({200, 200});
    EXPECT_EQ(pressed, 0);
    item->setVisible(true);
    scene_->addChild(probe("popup", -129, true));
    tap({200, 200});
    EXPECT_EQ(pressed, 0);  // the popup layer takes it first
    // The menu is already in the scene, so the new priority has to take effect on a live handler:
    // -130 now comes before the popup's -129.
    menu->setHandlerPriority(-130);
    tap({200, 200});
    EXPECT_EQ(pressed, 1);
}

// The index moves before the callback runs, so the callback reads the new value. From index 1 of
// two items the first tap wraps to 0 and the second goes on to 1, giving 0, 1.
TEST_F(Menus, AToggleAdvancesWrappingThenCallsAndSetSelectedIndexDoesNotCall) {
    std::vector<unsigned> seenByCallback;
    // Declared before create() so the callback can capture it by reference; it is assigned well
    // before a tap makes the callback read it.
    std::shared_ptr<MenuItemToggle> toggle;
    toggle = MenuItemToggle::create(
        [&](Node* sender) {
            EXPECT_EQ(sender, toggle.get());
            seenByCallback.push_back(toggle->getSelectedIndex());
        },
        {MenuItemImage::create("a.png", "a.png"), MenuItemImage::create("b.png", "b.png")});
    toggle->setPosition(300, 300);
    toggle->setSelectedIndex(1);
    EXPECT_TRUE(seenByCallback.empty());
    EXPECT_EQ(toggle->imageName(), "b.png");
    // The toggle has the size of the item it shows, here the 60 by 60 of b.png.
    EXPECT_EQ(toggle->getContentSize(), Size(60, 60));
    menuWith({toggle});
    tap({300, 300});
    tap({300, 300});
    EXPECT_EQ(seenByCallback, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(toggle->getContentSize(), Size(60, 60));
    EXPECT_EQ(toggle->kindName(), std::string("Toggle"));
}

// Once item is reset, the menu is what owns it. The callback then drops both the scene's and the
// test's reference to that menu while the menu is still handling the touch, so the dispatch itself
// has to keep menu, item and callback alive until the callback returns.
TEST_F(Menus, ACallbackThatReplacesItsMenuIsSafe) {
    int pressed = 0;
    std::shared_ptr<Menu> menu;
    auto item = MenuItemImage::create("button.png", "button_on.png", [&](Node*) {
        ++pressed;
        menu->removeFromParent();
        menu.reset();
    });
    item->setPosition(200, 200);
    menu = menuWith({item});
    item.reset();
    tap({200, 200});
    EXPECT_EQ(pressed, 1);
    tap({200, 200});
    EXPECT_EQ(pressed, 1);
}

// A screen whose button takes the screen away and then goes on using its own members, as a
// prompt does that removes itself and then answers: under the sanitizers a freed screen here is a
// use after free.
struct SelfRemovingScreen : Layer {
    // Written after the removal, so the write lands in the screen's own memory just when the
    // screen would be gone if the dispatch did not hold it.
    std::string answer;
    // Points to the test's vector and not into the screen, so the answer can be read after the
    // screen is freed.
    std::vector<std::string>* said = nullptr;
    void onButton() {
        removeFromParent(true);  // the parent held the last reference
        answer = "answered after leaving";
        said->push_back(answer);
    }
};

TEST_F(Menus, AScreenRemovedByItsOwnButtonLivesUntilTheCallbackReturns) {
    std::vector<std::string> said;
    // Weak, so that the test can observe the end of the screen's life without extending it.
    std::weak_ptr<SelfRemovingScreen> watch;
    {
        auto screen = makeNode<SelfRemovingScreen>();
        screen->said = &said;
        // Captured raw: a shared_ptr would close a cycle from screen to menu to item to callback
        // and back, and the screen would hold itself alive.
        auto item = MenuItemImage::create("button.png", "button_on.png", [raw = screen.get()](Node*) { raw->onButton(); });
        item->setPosition(200, 200);
        auto menu = Menu::create({item});
        menu->setPosition(0, 0);
        screen->addChild(menu);
        scene_->addChild(screen);
        watch = screen;
    }
    tap({200, 200});
    EXPECT_EQ(said, std::vector<std::string>{"answered after leaving"});
    EXPECT_TRUE(watch.expired()) << "the screen is freed once its callback has returned";
}

// A button that has no pressed image of its own shows the press by a darker tint, on the frame
// right after the finger lands, and loses it when the finger leaves; one with its own pressed
// image shows that image untinted.
TEST_F(Menus, AButtonWhosePressedImageIsItsNormalOneIsTintedWhilePressed) {
    auto recorder = std::make_shared<RecordingRenderer>();
    director().setRenderer(recorder);
    // The same file serves as both images, so a press can show only as a tint.
    auto same = MenuItemImage::create("button.png", "button.png", [](Node*) {});
    same->setPosition(200, 200);
    auto own = MenuItemImage::create("button.png", "button_on.png", [](Node*) {});
    own->setPosition(200, 400);
    auto toggle = MenuItemToggle::create([](Node*) {}, {MenuItemImage::create("a.png", "a.png"),
                                                        MenuItemImage::create("b.png", "b.png")});
    toggle->setPosition(200, 600);
    menuWith({same, own, toggle});
    // The colour and texture of the quad drawn at a height (each item is one quad).
    auto drawnAt = [&](float y) -> std::pair<Color4B, std::string> {
        // The first quad spanning the height is taken, which works because the items do not
        // overlap vertically: the 50-high button at 200 spans 175..225 and the next one starts at
        // 375.
        for (const auto& b : recorder->batches)
            for (const Quad& q : b.quads)
                if (q.bl.y <= y && q.tl.y >= y) return {q.bl.color, b.texture ? b.texture->name : ""};
        // Nothing drawn at that height gives an empty image name, which matches none of the cases
        // below.
        return {};
    };
    const Color4B plain{255, 255, 255, 255};
    // Built from the item's own constant, so the test follows a change of tint. Alpha stays at
    // 255: a press darkens the item but does not fade it.
    const Color4B pressed{MenuItemImage::kPressedTint.r, MenuItemImage::kPressedTint.g, MenuItemImage::kPressedTint.b, 255};
    struct Case {
        const char* name;
        Vec2 at;
        float y;
        Color4B whilePressed;
        std::string imageWhilePressed;
    };
    const Case cases[] = {
        {"same image: tinted", {200, 200}, 200, pressed, "button.png"},
        {"own pressed image: shown as it is", {200, 400}, 400, plain, "button_on.png"},
        {"a toggle's shown item: tinted", {200, 600}, 600, pressed, "a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(1);
        EXPECT_EQ(drawnAt(c.y).first, plain);
        director().touchesBegan(0, c.at);
        frames(1);
        EXPECT_EQ(drawnAt(c.y).first, c.whilePressed);
        EXPECT_EQ(drawnAt(c.y).second, c.imageWhilePressed);
        // The finger is still down here, so the pressed look has to go on the move and not wait
        // for the release.
        director().touchesMoved(0, {600, 1000});  // off the button: not pressed any more
        frames(1);
        EXPECT_EQ(drawnAt(c.y).first, plain);
        // Releases finger 0 so the next case can start a new touch with the same id.
        director().touchesEnded(0, {600, 1000});
    }
}

}  // namespace
}  // namespace ember::test
