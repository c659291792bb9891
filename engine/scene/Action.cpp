#include "engine/scene/Action.h"

#include <algorithm>

namespace ember {

namespace {
// Frame times are sums of floats: treat "within a microsecond" as reached, so a 0.1 s action
// ends on the sixth 1/60 s frame and not the seventh.
constexpr float kTimeEpsilon = 1e-6f;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() { target_ = nullptr; }
bool Action::isDone() const { return true; }
void Action::step(float) {}
void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    started_ = false;
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    started_ = true;
    elapsed_ += dt;
    float t = 1;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace ember
