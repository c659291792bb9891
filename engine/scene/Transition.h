// Scene transitions: a scene that shows the outgoing and the incoming scene for a duration,
// then hands over to the incoming one. Use with Director::replaceScene. Touches are off while
// a transition runs.
#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace ember {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, ScenePtr inScene);
    const char* kindName() const override { return "Transition"; }
    float getDuration() const { return duration_; }
    const ScenePtr& getInScene() const { return in_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    // Progress 0..1, called every frame while the transition runs.
    virtual void progress(float t) = 0;
    void finish();

    float duration_ = 0;
    float elapsed_ = 0;
    ScenePtr in_, out_;
    bool finished_ = false;
    bool inHandedOver_ = false;  // the director made the in scene the running one
    friend class Director;
};

// Fades the outgoing scene to a colour, then the incoming one from it (half the time each).
class TransitionFade : public TransitionScene {
public:
    static std::shared_ptr<TransitionFade> create(float duration, ScenePtr scene, Color3B color = {0, 0, 0});
    bool initWithColor(float duration, ScenePtr scene, Color3B color);
    const char* kindName() const override { return "TransitionFade"; }
    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    void progress(float t) override;

private:
    std::shared_ptr<ColorLayer> curtain_;
};

// The incoming scene slides in from the right (MoveInR) or the left (MoveInL) over the
// outgoing one.
class TransitionMoveInR : public TransitionScene {
public:
    static std::shared_ptr<TransitionMoveInR> create(float duration, ScenePtr scene);
    const char* kindName() const override { return "TransitionMoveInR"; }

protected:
    void progress(float t) override;
    virtual float startX() const;
};

class TransitionMoveInL : public TransitionMoveInR {
public:
    static std::shared_ptr<TransitionMoveInL> create(float duration, ScenePtr scene);
    const char* kindName() const override { return "TransitionMoveInL"; }

protected:
    float startX() const override;
};

}  // namespace ember
