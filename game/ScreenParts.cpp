/*
 * Small helpers that create pictures and buttons and align labels by their edges.
 */
#include "game/ScreenParts.h"

namespace screen {

// Falls back to a sprite created without a file when the image cannot be loaded.
std::shared_ptr<ember::Sprite> picture(const std::string& fileName) {
    if (auto sprite = ember::Sprite::create(fileName)) return sprite;
    return ember::Sprite::create();
}

std::shared_ptr<ember::MenuItemImage> button(const std::string& fileName, ember::MenuCallback callback) {
    return ember::MenuItemImage::create(fileName, fileName, std::move(callback));
}

// Assumes a centred anchor: at x 100, a label 60 wide is placed at 130.
void placeLeftAligned(ember::Label& label, float x, float y) {
    label.setPosition(x + label.getContentSize().width / 2, y);
}

void placeRightAligned(ember::Label& label, float x, float y) {
    label.setPosition(x - label.getContentSize().width / 2, y);
}

}  // namespace screen
