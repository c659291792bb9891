/*
 * Turns touches into button presses. The menu finds the item under the finger, holds it in
 * current_ and moves the selected state along with the finger; the end of the touch unselects the
 * item and then activates it, which runs its callback. Image buttons and toggles draw through
 * sprites or sub-items they own outside the node tree, handing these their own displayed colour
 * and opacity before each visit.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace ember {

// ---- MenuItem ----

MenuItem::MenuItem() {
    anchor_ = {0.5f, 0.5f};
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item, its menu or the screen it stands in (whose member the
    // callback usually is) from the tree, dropping their last owner. The item and every node above
    // it are kept alive until the callback has returned.
    std::vector<NodePtr> keep;
    for (Node* n = this; n; n = n->getParent())
        if (auto owner = n->weak_from_this().lock()) keep.push_back(std::move(owner));
    // Called through a copy, so the running function stays intact even if callback_ is reassigned
    // during the call.
    auto cb = callback_;
    cb(this);
}

// ---- MenuItemImage ----

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                     MenuCallback callback) {
    return create(normalImage, selectedImage, std::string(), std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                     const std::string& disabledImage, MenuCallback callback) {
    auto item = std::make_shared<MenuItemImage>();
    if (!item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback))) return nullptr;
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, MenuCallback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    // The images are drawn by the item itself, not as children, so the tree stays one node.
    normal_ = Sprite::create(normalImage);
    if (!selectedImage.empty() && selectedImage != normalImage) selectedSprite_ = Sprite::create(selectedImage);
    // Follows the sprite rather than the file name, so the tint shows the press whenever there is
    // no pressed sprite.
    tintsWhenPressed_ = !selectedSprite_;
    if (!disabledImage.empty()) disabled_ = Sprite::create(disabledImage);
    for (auto* s : {&normal_, &selectedSprite_, &disabled_})
        if (*s) (*s)->setAnchorPoint({0, 0});
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    return true;
}

// The disabled image wins over the pressed one. An item disabled while selected and lacking a
// disabled image goes on showing its pressed image if it has one. The result may be null, which
// draw() checks.
const SpritePtr& MenuItemImage::shown() const {
    if (!enabled_ && disabled_) return disabled_;
    if (selected_ && selectedSprite_) return selectedSprite_;
    return normal_;
}

std::string MenuItemImage::imageName() const { return normal_ ? normal_->imageName() : std::string(); }

void MenuItemImage::draw(Renderer& renderer, const Affine& world) {
    const SpritePtr& s = shown();
    if (!s) return;
    Color3B color = displayedColor_;
    // The products are formed as int, so they do not wrap at eight bits before the division: a
    // channel of 100 becomes 17800 / 255 = 69.
    if (selected_ && enabled_ && tintsWhenPressed_)
        color = {static_cast<uint8_t>(color.r * kPressedTint.r / 255), static_cast<uint8_t>(color.g * kPressedTint.g / 255),
                 static_cast<uint8_t>(color.b * kPressedTint.b / 255)};
    s->setColor(color);
    s->setOpacity(displayedOpacity_);
    s->visit(renderer, world);
}

// ---- MenuItemToggle ----

std::shared_ptr<MenuItemToggle> MenuItemToggle::create(MenuCallback callback, std::vector<MenuItemPtr> items) {
    auto t = std::make_shared<MenuItemToggle>();
    if (!t->initWithItems(std::move(callback), std::move(items))) return nullptr;
    return t;
}

bool MenuItemToggle::initWithItems(MenuCallback callback, std::vector<MenuItemPtr> items) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    // Nulls go first, since the loops over items_ and the users of selectedItem() dereference the
    // entries without a check.
    std::erase(items, nullptr);
    items_ = std::move(items);
    for (auto& i : items_) i->setAnchorPoint({0, 0});
    // index_ is already 0 here; the call is needed for the content size it takes from the first
    // item.
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (items_.empty()) return;
    if (index >= items_.size()) index = static_cast<unsigned>(items_.size() - 1);
    if (index != index_) changed();
    index_ = index;
    setContentSize(items_[index_]->getContentSize());
}

MenuItem* MenuItemToggle::selectedItem() const { return items_.empty() ? nullptr : items_[index_].get(); }

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // With three items, index 2 goes on to (2 + 1) % 3 = 0. The toggle's own callback follows;
    // those of the sub-items are not called here.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (auto* i = selectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Releases all sub-items and not just the shown one, as the index may have moved since
    // selected() marked one of them.
    for (auto& i : items_) i->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    for (auto& i : items_) i->setEnabled(on);
}

std::string MenuItemToggle::imageName() const {
    auto* i = selectedItem();
    return i ? i->imageName() : std::string();
}

void MenuItemToggle::draw(Renderer& renderer, const Affine& world) {
    auto* i = selectedItem();
    if (!i) return;
    i->setColor(displayedColor_);
    i->setOpacity(displayedOpacity_);
    i->visit(renderer, world);
}

// ---- Menu ----

std::shared_ptr<Menu> Menu::create(std::vector<MenuItemPtr> items) {
    auto m = std::make_shared<Menu>();
    if (!m->initWithItems(std::move(items))) return nullptr;
    return m;
}

bool Menu::initWithItems(std::vector<MenuItemPtr> items) {
    if (!Layer::init()) return false;
    // The fields are set directly because the menu is not running yet; onEnter() registers with
    // these values.
    touchEnabled_ = true;
    touchPriority_ = kDefaultPriority;
    swallows_ = true;
    cascadeOpacity_ = true;
    cascadeColor_ = true;
    // Like a screen-sized layer placed at the centre; callers usually move it to (0, 0).
    Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (auto& i : items)
        if (i) addChild(i, z++);
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // topmost first
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A hidden or disabled item is passed over, so one lying beneath it can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch& touch) {
    if (!enabled_ || current_) return false;
    MenuItem* item = itemAt(touch.getLocation());
    if (!item) return false;
    current_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
    current_->selected();
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    MenuItem* item = itemAt(touch.getLocation());
    // Also true while the finger stays off the items, when both sides are null. The touch remains
    // claimed then, so sliding back onto an item selects it again.
    if (item == current_.get()) return;
    if (current_) current_->unselected();
    current_ = item ? std::static_pointer_cast<MenuItem>(item->shared_from_this()) : nullptr;
    if (current_) current_->selected();
}

void Menu::onTouchEnded(Touch&) {
    // current_ is emptied before the callback runs, so if the callback takes the menu off stage,
    // onExit() finds nothing held. Unselecting comes before activating, so a toggle releases its
    // old sub-item before it moves to the next.
    auto item = std::move(current_);
    current_.reset();
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch&) {
    if (current_) current_->unselected();
    current_.reset();
}

bool Menu::onScrollWheel(Vec2 point, Vec2) { return enabled_ && itemAt(point); }

void Menu::onExit() {
    // Leaving in the middle of a touch would otherwise keep the item looking pressed, and a
    // current_ still set would make onTouchBegan() refuse touches when the menu enters again.
    if (current_) current_->unselected();
    current_.reset();
    Layer::onExit();
}

}  // namespace ember
