/*
 * Builds a node as large as the window, with its anchor centred but ignored for positioning.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace ember {

std::shared_ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace ember
