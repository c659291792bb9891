// The root of a screen's tree; the director runs one scene at a time. Its size is the
// window size (design units) at creation.
#pragma once
#include "engine/scene/Node.h"

namespace ember {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }
};
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace ember
