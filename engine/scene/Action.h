// Action bases. An action changes its target node over time; the ActionManager steps it once
// per frame while the target is running. The clock of an action starts at the first frame
// step after runAction: a 0-duration action takes effect at the next frame.
//
// Game code may derive its own actions: from ActionInstant (duration 0, update(1) once) or
// from ActionInterval (update(t) with t going 0..1). Every action implements clone().
#pragma once
#include <memory>
#include <string>

namespace ember {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
public:
    static constexpr int kInvalidTag = -1;
    virtual ~Action() = default;

    // Name shown in scene dumps, e.g. "MoveTo".
    virtual const char* name() const = 0;
    // A fresh copy with the same parameters, not started.
    virtual ActionPtr clone() const = 0;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // t: progress 0..1.
    virtual void update(float t);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;

private:
    friend class ActionManager;
    bool managed_ = false;  // owned by the action manager for a target
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

// Runs for a duration; update(t) receives elapsed / duration (1 when the duration is 0).
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration = 0) { duration_ = duration < 0 ? 0 : duration; }
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool started_ = false;
};

// Takes effect in one step: update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace ember
