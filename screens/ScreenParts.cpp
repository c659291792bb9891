/*
 * Shared building blocks for screens: image sprites and buttons, and text placed from measured
 * widths, so a node's final text must be set before it is placed.
 */
#include "screens/ScreenParts.h"

namespace screen {

std::shared_ptr<ember::Sprite> picture(const std::string& fileName) {
    if (auto sprite = ember::Sprite::create(fileName)) return sprite;
    return ember::Sprite::create();
}

std::shared_ptr<ember::MenuItemImage> button(const std::string& fileName, ember::MenuCallback callback) {
    return ember::MenuItemImage::create(fileName, fileName, std::move(callback));
}

void placeLeftAligned(ember::Label& label, float x, float y) {
    label.setPosition(x + label.getContentSize().width / 2, y);
}

void placeRightAligned(ember::Label& label, float x, float y) {
    label.setPosition(x - label.getContentSize().width / 2, y);
}

void placePairCentred(ember::Node& first, ember::Node& second, float cx, float y) {
    const float w1 = first.getContentSize().width, w2 = second.getContentSize().width;
    // With widths 100 and 61, half is 80: the centres land at cx - 40 and cx + 60.5, leaving 20
    // between the facing edges.
    const float half = static_cast<float>(static_cast<int>(w1 + w2) / 2);
    first.setPosition(cx - (half - w1 / 2) - 10, y);
    second.setPosition(cx + (w1 - half) + w2 / 2 + 10, y);
}

}  // namespace screen
