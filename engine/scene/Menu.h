// Menus of buttons. A Menu takes touches at priority -128 (settable) and swallows those it
// claims: the item under the finger is selected on touch began, unselected when the finger
// moves off it (the item it moves onto is selected instead), and activated when the touch ends
// on it. Items: image buttons and toggles that cycle through sub-items.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace ember {

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;
// The sender is the item that was activated.
using MenuCallback = std::function<void(Node* sender)>;

class MenuItem : public Node {
public:
    MenuItem();
    const char* kindName() const override { return "MenuItem"; }
    virtual void activate();
    // Each may show another image.
    virtual void selected() { setSelectedState(true); }
    virtual void unselected() { setSelectedState(false); }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) {
        if (setIfChanged(enabled_, on)) changed();
    }
    bool isEnabled() const { return enabled_; }
    // The image shown now (scene dumps); empty for items without images.
    virtual std::string imageName() const { return {}; }
    // The touchable rectangle in the parent's space.
    Rect rect() const { return boundingBox(); }

protected:
    MenuCallback callback_;
    void setSelectedState(bool on) {
        if (setIfChanged(selected_, on)) changed();
    }
    bool selected_ = false;
    bool enabled_ = true;
};

// A button of a normal and a pressed image (and optionally a disabled one). A button whose
// pressed image is its normal one (or that has none) shows the press by a darker tint instead,
// so every button answers the finger on it.
class MenuItemImage : public MenuItem {
public:
    // The colour the normal image is multiplied by while such a button is pressed.
    static constexpr Color3B kPressedTint{178, 178, 178};

    static std::shared_ptr<MenuItemImage> create(const std::string& normalImage,
                                                 const std::string& selectedImage,
                                                 MenuCallback callback = nullptr);
    static std::shared_ptr<MenuItemImage> create(const std::string& normalImage,
                                                 const std::string& selectedImage,
                                                 const std::string& disabledImage,
                                                 MenuCallback callback);
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, MenuCallback callback);
    std::string imageName() const override;
    void draw(Renderer& renderer, const Affine& world) override;

private:
    const SpritePtr& shown() const;
    SpritePtr normal_, selectedSprite_, disabled_;
    bool tintsWhenPressed_ = false;
};

// Cycles through sub-items: a tap advances the selected index (wrapping) and THEN calls the
// callback; setSelectedIndex does not call it. Its size is the shown sub-item's.
class MenuItemToggle : public MenuItem {
public:
    static std::shared_ptr<MenuItemToggle> create(MenuCallback callback, std::vector<MenuItemPtr> items);
    static std::shared_ptr<MenuItemToggle> create(MenuCallback callback,
                                                  std::initializer_list<MenuItemPtr> items) {
        return create(std::move(callback), std::vector<MenuItemPtr>(items));
    }
    bool initWithItems(MenuCallback callback, std::vector<MenuItemPtr> items);
    const char* kindName() const override { return "Toggle"; }
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;
    std::string imageName() const override;
    void draw(Renderer& renderer, const Affine& world) override;

private:
    std::vector<MenuItemPtr> items_;
    unsigned index_ = 0;
};

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;
    static std::shared_ptr<Menu> create(std::vector<MenuItemPtr> items);
    static std::shared_ptr<Menu> create(std::initializer_list<MenuItemPtr> items) {
        return create(std::vector<MenuItemPtr>(items));
    }
    static std::shared_ptr<Menu> create() { return create(std::vector<MenuItemPtr>{}); }
    bool initWithItems(std::vector<MenuItemPtr> items);
    const char* kindName() const override { return "Menu"; }

    void addItem(MenuItemPtr item) { addChild(std::move(item)); }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    // Over an item the wheel stops here, as a drag that begins on a button scrolls nothing.
    bool onScrollWheel(Vec2 point, Vec2 delta) override;
    void onExit() override;

private:
    // The topmost visible, enabled item under the point, or nullptr.
    MenuItem* itemAt(Vec2 worldPoint) const;

    bool enabled_ = true;
    std::shared_ptr<MenuItem> current_;
};

}  // namespace ember
