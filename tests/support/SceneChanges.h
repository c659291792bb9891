// A small screen with a node of every kind (sprite, bitmap-font label, menu with an image item and
// a toggle, scroll view) and the table of every kind of change a screen goes through: node
// setters, the tree, menus, scrolling, the director's frame, scene, overlay and clear colour, an
// action, the host's request. The frame-request tests check that each is drawn in the next frame;
// the GL tests that a frame redrawing only what changed shows the same pixels as a whole redraw.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

namespace ember::test {

// The font the label uses: two glyphs on a 64 x 64 page, glyphs.png.
inline const char* kChangeScreenFont =
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "char id=65 x=0 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\n"
    "char id=66 x=20 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\n";

struct ChangeScreen {
    ScenePtr scene;
    SpritePtr sprite;
    LabelPtr label;
    MenuItemPtr item;
    std::shared_ptr<MenuItemToggle> toggle;
    std::shared_ptr<Menu> menu;
    std::shared_ptr<ScrollView> scroll;

    // Fills a running scene. The search path holds a.png and b.png (8 x 8), glyphs.png (64 x 64)
    // and glyphs.fnt (kChangeScreenFont).
    void build(ScenePtr running) {
        scene = std::move(running);
        sprite = Sprite::create("a.png");
        label = Label::createWithBMFont("A", "glyphs.fnt");
        item = MenuItemImage::create("a.png", "b.png", [](Node*) {});
        item->setPosition(400, 700);
        toggle = MenuItemToggle::create([](Node*) {}, {MenuItemImage::create("a.png", "a.png", [](Node*) {}),
                                                          MenuItemImage::create("b.png", "b.png", [](Node*) {})});
        menu = Menu::create({item, toggle});
        menu->setPosition(0, 0);
        scroll = ScrollView::create({200, 200});
        scroll->setContentSize({1000, 1000});
        scroll->setBounceable(false);
        scroll->setContentOffset({-100, -100});
        scroll->getContainer()->addChild(Sprite::create("b.png"));
        for (NodePtr n : std::initializer_list<NodePtr>{sprite, label, menu, scroll}) scene->addChild(n);
    }
};

struct SceneChange {
    const char* name;
    std::function<void()> change;
};

inline std::vector<SceneChange> sceneChanges(ChangeScreen& s) {
    Director& d = Director::shared();
    return {
        {"position", [&] { s.sprite->setPosition(10, 20); }},
        {"anchor", [&] { s.sprite->setAnchorPoint({0, 0}); }},
        {"scale", [&] { s.sprite->setScale(2); }},
        {"scale x", [&] { s.sprite->setScaleX(3); }},
        {"rotation", [&] { s.sprite->setRotation(45); }},
        {"content size", [&] { s.sprite->setContentSize({3, 3}); }},
        {"ignore anchor", [&] { s.sprite->setIgnoreAnchorPointForPosition(true); }},
        {"hidden", [&] { s.sprite->setVisible(false); }},
        {"opacity", [&] { s.sprite->setOpacity(10); }},
        {"colour", [&] { s.sprite->setColor({1, 2, 3}); }},
        {"cascade opacity", [&] { s.scene->setCascadeOpacityEnabled(true); }},
        {"cascade colour", [&] { s.scene->setCascadeColorEnabled(true); }},
        {"sprite image", [&] { s.sprite->setImage("b.png"); }},
        {"sprite missing image", [&] { s.sprite->setImage("nothing.png"); }},
        {"texture rect, same size", [&] { s.sprite->setTextureRect(Rect(1, 1, 8, 8)); }},
        {"blend", [&] { s.sprite->setBlend(BlendFunc::Additive); }},
        {"label text of the same size", [&] { s.label->setString("B"); }},
        {"label alignment", [&] { s.label->setAlignment(TextAlignment::Right); }},
        {"label width", [&] { s.label->setWidth(300); }},
        {"child added", [&] { s.scene->addChild(Sprite::create("a.png")); }},
        {"child added deep", [&] { s.label->addChild(Node::create()); }},
        {"child removed", [&] { s.scene->removeChild(s.sprite); }},
        {"removed from parent", [&] { s.label->removeFromParent(); }},
        {"all children removed", [&] { s.scene->removeAllChildren(); }},
        {"reordered", [&] { s.scene->reorderChild(s.sprite.get(), 9); }},
        {"menu item disabled", [&] { s.item->setEnabled(false); }},
        {"toggle switched", [&] { s.toggle->setSelectedIndex(1); }},
        {"scroll offset", [&] { s.scroll->setContentOffset({-300, -300}); }},
        {"scroll zoom", [&] { s.scroll->setZoomScale(0.5f); }},
        {"scroll view size", [&] { s.scroll->setViewSize({100, 100}); }},
        {"frame size", [&d] { d.setFrameSize({400, 400}); }},
        {"scene replaced", [&d] { d.replaceScene(Scene::create()); }},
        {"overlay set", [&d] { d.setOverlay(Node::create()); }},
        {"clear colour", [&d] { d.setClearColor({0.5f, 0, 0, 1}); }},
        {"action run", [&] { s.sprite->runAction(DelayTime::create(1)); }},
        {"asked by the host", [&d] { d.requestFrame(); }},
    };
}

}  // namespace ember::test
