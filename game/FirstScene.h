// The scene the game opens on at launch.
#pragma once
#include <memory>

namespace ember {
class Scene;
}

std::shared_ptr<ember::Scene> firstScene();
