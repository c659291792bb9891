// The first screen of a launch: the maker's logo for half a second, then the launch's ad-value
// requests and a grey fade into the title menu.
#pragma once
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SplashScene : public ember::Layer {
public:
    ~SplashScene() override;
    bool init() override;
    std::string className() const override { return "SplashScene"; }

    // A new splash layer, or null when the layer cannot be initialised.
    static std::shared_ptr<SplashScene> create();
    // A new scene holding one new splash layer.
    static std::shared_ptr<ember::Scene> scene();

    // Leaves the splash (scheduled once, 0.5 s after the build): sends the eight requests, each
    // of which keeps this layer alive until its response is handled, hides the rectangle
    // advertisement and fades into the title menu.
    void scene_top(float dt);

    static constexpr float kLogoSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;
};
