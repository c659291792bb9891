// Small pieces the screens share: pictures that never fail to exist, labels placed by their left
// or right edge, and a pair of labels on one line.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace screen {

// Touch priorities above the engine's menus (-128): a layer that takes every touch while it is
// open (a popup, the review prompt) and, above it, the buttons of such a layer and of the record
// and how-to screens.
inline constexpr int kCoverTouchPriority = ember::Menu::kDefaultPriority - 1;  // -129
inline constexpr int kCoverMenuPriority = ember::Menu::kDefaultPriority - 2;   // -130

// A sprite of the image; an empty sprite when the image cannot be loaded (the load logs why),
// so a missing file leaves a gap on the screen instead of stopping it.
std::shared_ptr<ember::Sprite> picture(const std::string& fileName);
// A button whose normal and pressed images are the same file.
std::shared_ptr<ember::MenuItemImage> button(const std::string& fileName, ember::MenuCallback callback);
// A label whose left (right) edge is at x and whose centre is at y.
void placeLeftAligned(ember::Label& label, float x, float y);
void placeRightAligned(ember::Label& label, float x, float y);
// Two nodes side by side on the line y, 20 apart, the pair centred on cx (its half width taken
// in whole units): the title and its subtitle, a streak's caption and its count.
void placePairCentred(ember::Node& first, ember::Node& second, float cx, float y);

}  // namespace screen
