// The keyboard's focus over a layer's buttons: reading order for Tab, the nearest button for an
// arrow, Enter presses; only what a tap could press takes part; the first key and the first key
// after a pointer only show the ring; a key reaches the newest keypad layer that takes it.
#include "TestSupport.h"

#include "engine/scene/FocusChain.h"

namespace ember::test {
namespace {

// A screen of buttons laid out as a keyboard player sees them:
//   A  B        (top row)
//     C
//   D     E     (bottom row; E disabled)
// plus F in a hidden menu and G in a disabled one.
class Buttons : public Layer {
public:
    bool onKeyDown(Key key) override { return chain.handle(key); }
    FocusChain chain{*this};
};

class Focus : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePng("b.png", 100, 50);
        scene_ = runScene();
        screen_ = makeNode<Buttons>();
        screen_->setKeypadEnabled(true);
        scene_->addChild(screen_);
        auto item = [&](const std::string& name, Vec2 at) {
            auto i = MenuItemImage::create("b.png", "b.png", [this, name](Node*) { pressed_.push_back(name); });
            i->setPosition(at);
            names_[i.get()] = name;
            return i;
        };
        auto e = item("E", {700, 300});
        e->setEnabled(false);
        auto menu = Menu::create({item("D", {100, 300}), e, item("C", {400, 700}), item("B", {700, 1100}), item("A", {100, 1100})});
        menu->setPosition(0, 0);
        screen_->addChild(menu);
        auto hidden = Menu::create({item("F", {400, 1300})});
        hidden->setPosition(0, 0);
        hidden->setVisible(false);
        screen_->addChild(hidden);
        auto off = Menu::create({item("G", {400, 100})});
        off->setPosition(0, 0);
        off->setEnabled(false);
        screen_->addChild(off);
    }
    // Presses the keys and names the focused button after them ("" for none).
    std::string after(std::initializer_list<Key> keys) {
        for (Key k : keys) director().keyDown(k);
        MenuItem* f = screen_->chain.focused();
        return f ? names_[f] : "";
    }
    ScenePtr scene_;
    std::shared_ptr<Buttons> screen_;
    std::map<const Node*, std::string> names_;
    std::vector<std::string> pressed_;
};

TEST_F(Focus, TabInReadingOrderArrowsToTheNearestOnlyWhatATapCouldPress) {
    struct Case {
        std::initializer_list<Key> keys;
        const char* focused;
    };
    using K = Key;
    const Case cases[] = {
        {{K::Next}, "A"},                               // the first key shows the first button
        {{K::Next, K::Next, K::Next, K::Next}, "D"},    // A B C D: E (disabled), F, G take no part
        {{K::Next, K::Next, K::Next, K::Next, K::Next}, "A"},  // and round again
        {{K::Previous}, "D"},                           // shown from the last
        {{K::Up, K::Right}, "B"},
        {{K::Up, K::Down}, "D"},                        // straight below A, before C off to the side
        {{K::Up, K::Down, K::Down}, "D"},               // nothing below D that a tap could press
        {{K::Up, K::Right, K::Down}, "C"},              // nothing straight below B: the nearest aside
        {{K::Previous, K::Right}, "C"},
        {{K::Up, K::Left}, "A"},                        // nothing left of A: it stays
        {{K::Next, K::Flag}, "A"},                      // a key the chain does not use changes nothing
    };
    for (const Case& c : cases) {
        screen_->chain.clear();
        EXPECT_EQ(after(c.keys), c.focused) << c.focused;
    }
    EXPECT_TRUE(pressed_.empty()) << "moving presses nothing";
}

TEST_F(Focus, EnterPressesTheFocusedButtonAndAPointerHidesTheRing) {
    EXPECT_EQ(after({Key::Select}), "A") << "the first Enter only shows the ring";
    EXPECT_TRUE(pressed_.empty());
    EXPECT_EQ(after({Key::Next, Key::Select}), "B");
    EXPECT_EQ(pressed_, std::vector<std::string>{"B"});

    director().touchesBegan(0, {400, 500});  // a finger anywhere
    director().touchesEnded(0, {400, 500});
    EXPECT_EQ(screen_->chain.focused(), nullptr) << "the ring is hidden";
    EXPECT_EQ(after({Key::Select}), "B") << "the next key shows it again where it was, and only that";
    EXPECT_EQ(pressed_, std::vector<std::string>{"B"});
}

TEST_F(Focus, TheNewestKeypadLayerThatTakesTheKeyGetsIt) {
    auto popup = makeNode<Buttons>();
    popup->setKeypadEnabled(true);
    screen_->addChild(popup, 10);  // no buttons: it takes no key
    EXPECT_EQ(after({Key::Next}), "A") << "passed on to the screen below";
    auto item = MenuItemImage::create("b.png", "b.png");
    item->setPosition(400, 400);
    auto menu = Menu::create({item});
    menu->setPosition(0, 0);
    popup->addChild(menu);
    EXPECT_TRUE(director().keyDown(Key::Next));
    EXPECT_EQ(popup->chain.focused(), item.get());
    EXPECT_EQ(after({Key::Next}), "A") << "the screen's focus did not move under the popup";
}

}  // namespace
}  // namespace ember::test
