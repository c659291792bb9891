// The back key: the newest running, visible layer with the keypad on hears it (a popup before the
// screen under it), a layer without the keypad lets it by, nobody hears it while a scene change
// is pending, and a handler may remove its layer while it answers.
#include "TestSupport.h"

namespace ember::test {
namespace {

struct BackProbe : Layer {
    std::string name;
    std::vector<std::string>* heard = nullptr;
    std::function<void()> then;
    void keyBackClicked() override {
        heard->push_back(name);
        if (then) then();
    }
};

class BackKey : public EngineTest {
protected:
    std::shared_ptr<BackProbe> layer(const std::string& name, bool keypad = true) {
        auto l = makeNode<BackProbe>();
        l->name = name;
        l->heard = &heard_;
        l->setKeypadEnabled(keypad);
        return l;
    }
    std::vector<std::string> heard_;
};

TEST_F(BackKey, TheNewestKeypadLayerHearsItAndOnlyIt) {
    auto scene = runScene();
    auto screen = layer("screen");
    scene->addChild(screen);
    EXPECT_TRUE(director().keyBackClicked());
    auto popup = layer("popup");
    screen->addChild(popup, 3000);
    EXPECT_TRUE(director().keyBackClicked());
    auto deaf = layer("no keypad", false);
    screen->addChild(deaf, 4000);
    EXPECT_TRUE(director().keyBackClicked());
    EXPECT_EQ(heard_, (std::vector<std::string>{"screen", "popup", "popup"}));

    heard_.clear();
    popup->setVisible(false);
    EXPECT_TRUE(director().keyBackClicked());  // a hidden popup hears nothing
    popup->setVisible(true);
    popup->setKeypadEnabled(false);
    EXPECT_TRUE(director().keyBackClicked());
    popup->removeFromParent(true);
    screen->setKeypadEnabled(false);
    EXPECT_FALSE(director().keyBackClicked()) << "nobody listens: nothing happens";
    EXPECT_EQ(heard_, (std::vector<std::string>{"screen", "screen"}));
}

TEST_F(BackKey, APopupThatClosesItselfOnTheKeyLeavesTheNextPressToTheScreen) {
    auto scene = runScene();
    auto screen = layer("screen");
    scene->addChild(screen);
    auto popup = layer("popup");
    popup->then = [raw = popup.get()] { raw->removeFromParent(true); };
    screen->addChild(popup, 3000);
    popup.reset();  // the screen holds its last reference
    EXPECT_TRUE(director().keyBackClicked());
    EXPECT_TRUE(director().keyBackClicked());
    EXPECT_EQ(heard_, (std::vector<std::string>{"popup", "screen"}));
}

TEST_F(BackKey, NobodyHearsItWhileASceneChangeIsPending) {
    auto scene = runScene();
    auto screen = layer("screen");
    screen->then = [] { Director::shared().replaceScene(Scene::create()); };
    scene->addChild(screen);
    EXPECT_TRUE(director().keyBackClicked());
    EXPECT_FALSE(director().keyBackClicked()) << "the screen already asked to leave";
    frames(1);
    EXPECT_FALSE(director().keyBackClicked()) << "the new scene has no keypad layer";
    EXPECT_EQ(heard_, (std::vector<std::string>{"screen"}));
}

}  // namespace
}  // namespace ember::test
