// The engine's concrete actions: moves, scales, rotations, fades, delays, call-backs,
// composition (sequence, spawn, repeat, repeat forever), blinking and frame animation.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Action.h"
#include "engine/base/Geometry.h"

namespace ember {

// ---- Moves ----
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    const char* name() const override { return "MoveBy"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_;
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 end);
    MoveTo(float duration, Vec2 end) : MoveBy(duration, {}), end_(end) {}
    const char* name() const override { return "MoveTo"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// ---- Scales ----
class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float s) { return create(duration, s, s); }
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    const char* name() const override { return "ScaleTo"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_, endY_, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float s) { return create(duration, s, s); }
    static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy) {}
    const char* name() const override { return "ScaleBy"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
};

// ---- Fades ----
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    const char* name() const override { return "FadeTo"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t end_, start_ = 255;
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    const char* name() const override { return "FadeOut"; }
    ActionPtr clone() const override;
};

// ---- Time ----
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    const char* name() const override { return "DelayTime"; }
    ActionPtr clone() const override;
    void update(float) override {}
};

// Toggles visibility `times` times over the duration; restores the starting visibility at the end.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float duration, int times);
    Blink(float duration, int times) : ActionInterval(duration), times_(times < 1 ? 1 : times) {}
    const char* name() const override { return "Blink"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_;
    bool originalVisible_ = true;
};

// ---- Instants ----
// Calls a function (optionally with the target) once.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    static std::shared_ptr<CallFunc> create(std::function<void(Node*)> fn);
    const char* name() const override { return "CallFunc"; }
    ActionPtr clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
    std::function<void(Node*)> fnWithTarget_;
};

// ---- Composition ----
// Runs its actions one after the other; the duration is their sum.
class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteTimeActionPtr> actions) {
        return create(std::vector<FiniteTimeActionPtr>(actions));
    }
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    const char* name() const override { return "Sequence"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<float> ends_;  // cumulative end time of each action
    size_t current_ = 0;       // index of the action now running
    bool currentStarted_ = false;
};

// Runs its actions together; the duration is the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteTimeActionPtr> actions) {
        return create(std::vector<FiniteTimeActionPtr>(actions));
    }
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    const char* name() const override { return "Spawn"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
    Repeat(FiniteTimeActionPtr action, unsigned times);
    const char* name() const override { return "Repeat"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs an action again and again; never done. Time left over at the end of a run goes
// into the next one.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr action);
    explicit RepeatForever(FiniteTimeActionPtr action) : inner_(std::move(action)) {}
    const char* name() const override { return "RepeatForever"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    FiniteTimeActionPtr inner_;
};

// ---- Frame animation ----
// Image names shown one after the other, each for delayPerFrame seconds.
struct Animation {
    std::vector<std::string> frames;
    float delayPerFrame = 0.1f;
    unsigned loops = 1;
    // Show the image the sprite had before the animation once it ends.
    bool restoreOriginalFrame = false;
};

// Changes the image of a Sprite target (other targets are left alone).
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(Animation animation);
    explicit Animate(Animation animation);
    const char* name() const override { return "Animate"; }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const Animation& animation() const { return animation_; }

private:
    Animation animation_;
    int shown_ = -1;
    std::string originalImage_;
};

}  // namespace ember
