#include "engine/scene/FocusChain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ember {

namespace {

bool shownAllTheWayUp(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void collect(Node& node, std::vector<MenuItem*>& out) {
    if (!node.isVisible()) return;
    if (auto* menu = dynamic_cast<Menu*>(&node)) {
        if (!menu->isRunning() || !menu->isEnabled() || !menu->isTouchEnabled()) return;
        for (const NodePtr& child : menu->getChildren())
            if (auto* item = dynamic_cast<MenuItem*>(child.get()); item && item->isVisible() && item->isEnabled())
                out.push_back(item);
        return;
    }
    for (const NodePtr& child : node.getChildren()) collect(*child, out);
}

// The centre of an item on the screen.
Vec2 centreOf(const MenuItem& item) {
    const Size s = item.getContentSize();
    return item.convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace

std::vector<MenuItem*> FocusChain::items() const {
    std::vector<MenuItem*> out;
    if (!shownAllTheWayUp(&root_)) return out;
    collect(root_, out);
    // Reading order: rows from the top (a few units of difference are one row), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const MenuItem* a, const MenuItem* b) {
        const Vec2 pa = centreOf(*a), pb = centreOf(*b);
        if (std::fabs(pa.y - pb.y) > 20) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

MenuItem* FocusChain::focused() const {
    auto node = current_.lock();
    if (!node || !ring_ || !ring_->isShown()) return nullptr;
    const auto all = items();
    auto it = std::find(all.begin(), all.end(), node.get());
    return it == all.end() ? nullptr : *it;
}

bool FocusChain::hasFocus() const { return focused() != nullptr; }

void FocusChain::clear() {
    current_.reset();
    if (ring_) ring_->hide();
}

void FocusChain::focus(MenuItem* item) {
    if (!ring_) ring_ = FocusRing::create();
    // The ring is the item's child, so that it moves and scales with it (a button sliding in, a
    // popup popping up).
    if (ring_->getParent() != item) item->addChild(ring_, kRingZ);
    current_ = item->weak_from_this();
    const Size s = item->getContentSize();
    const float pad = FocusRing::kThickness;
    ring_->surround({s.width / 2, s.height / 2}, {s.width + 2 * pad, s.height + 2 * pad});
}

MenuItem* FocusChain::nearest(const std::vector<MenuItem*>& items, const MenuItem* from, Key arrow) {
    const bool vertical = arrow == Key::Up || arrow == Key::Down;
    // An item's extent across the arrow's way, on the screen.
    auto across = [vertical](const MenuItem& item) {
        const Size s = item.getContentSize();
        const Vec2 a = item.convertToWorldSpace({0, 0}), b = item.convertToWorldSpace({s.width, s.height});
        return vertical ? std::pair{std::min(a.x, b.x), std::max(a.x, b.x)} : std::pair{std::min(a.y, b.y), std::max(a.y, b.y)};
    };
    const Vec2 o = centreOf(*from);
    const auto beam = across(*from);
    MenuItem* best = nullptr;
    bool bestInBeam = false;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItem* item : items) {
        if (item == from) continue;
        const Vec2 d = centreOf(*item) - o;
        // How far the item lies the arrow's way, and how far off to the side.
        const float along = arrow == Key::Up ? d.y : arrow == Key::Down ? -d.y : arrow == Key::Right ? d.x : -d.x;
        const float aside = vertical ? std::fabs(d.x) : std::fabs(d.y);
        if (along <= 1) continue;
        // A button straight that way (its extent overlaps this one's) comes before any off to the
        // side: the same row's neighbour for left and right, the column's for up and down. Among
        // those the nearest; among the others, straight on counts more than aside.
        const auto extent = across(*item);
        const bool inBeam = extent.first < beam.second && extent.second > beam.first;
        const float score = inBeam ? along * 1000 + aside : along * along + 4 * aside * aside;
        if ((inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
            best = item;
            bestInBeam = inBeam;
            bestScore = score;
        }
    }
    return best;
}

bool FocusChain::handle(Key key) {
    if (key != Key::Next && key != Key::Previous && key != Key::Select && !isArrow(key)) return false;
    const std::vector<MenuItem*> all = items();
    if (all.empty()) return false;
    MenuItem* current = focused();
    if (!current) {
        // The first key shows where the focus is (the button focused before, else the first).
        auto kept = std::find(all.begin(), all.end(), current_.lock().get());
        focus(kept != all.end() ? *kept : key == Key::Previous ? all.back() : all.front());
        return true;
    }
    if (key == Key::Select) {
        // Last: the press may replace the screen that owns this chain.
        current->activate();
        return true;
    }
    const auto at = static_cast<long>(std::find(all.begin(), all.end(), current) - all.begin());
    const long n = static_cast<long>(all.size());
    MenuItem* next = current;
    if (key == Key::Next)
        next = all[static_cast<size_t>((at + 1) % n)];
    else if (key == Key::Previous)
        next = all[static_cast<size_t>((at + n - 1) % n)];
    else if (MenuItem* there = nearest(all, current, key))
        next = there;
    focus(next);
    return true;
}

}  // namespace ember
