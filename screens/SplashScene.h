// The first screen of a launch: the maker's logo for half a second, then the launch's ad-value
// requests and a grey fade into the title menu. While the saved progress cannot be read yet
// (another process holds the file whole, another game uses it) the logo stays, with a notice
// once the wait is long enough to be seen: no screen shows or counts from values that are not
// the player's.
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
    // How often the splash looks again whether the saved progress can be read, and after how long
    // a wait it says what it waits for.
    static constexpr float kStoreLookSeconds = 0.25f;
    static constexpr float kNoticeAfterSeconds = 1.0f;

private:
    void lookForSavedProgress(float dt);
    float waited_ = 0;
    bool noticeShown_ = false;
};
