// The create() and scene() pair every screen layer has, written once: a layer is made and
// initialised (null when its init fails), and a scene of its own holds it (empty then).
#pragma once
#include <memory>

#include "engine/scene/Scene.h"

namespace screen {

template <class Layer>
std::shared_ptr<Layer> createInitialised() {
    auto layer = std::make_shared<Layer>();
    if (!layer->init()) return nullptr;
    return layer;
}

template <class Layer>
std::shared_ptr<ember::Scene> sceneWith() {
    auto scene = ember::Scene::create();
    if (auto layer = Layer::create()) scene->addChild(layer);
    return scene;
}

}  // namespace screen
