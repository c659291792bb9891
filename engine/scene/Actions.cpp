/*
 * Implements the concrete actions: moves, scales, fades, blinking, call-backs, image animation,
 * and composites that run other actions. Most read the node's state in startWithTarget() and
 * compute each value from it in update(), so starting must come first. Sequence, Spawn and Repeat
 * turn their own progress into each child's and call its update() directly, while RepeatForever
 * calls step() and leaves the clock to its child. A call-back may stop the composite that is
 * running it, which clears target_; the composites test it after a child has run and before they
 * go on.
 */
#include "engine/scene/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ember {

namespace {

// clone() answers the base type; the composites hold finite actions.
FiniteTimeActionPtr copyOf(const FiniteTimeActionPtr& action) {
    // The static cast relies on the clone() of a finite action returning a finite action too.
    return std::static_pointer_cast<FiniteTimeAction>(action->clone());
}

std::vector<FiniteTimeActionPtr> copiesOf(const std::vector<FiniteTimeActionPtr>& actions) {
    std::vector<FiniteTimeActionPtr> copies;
    for (auto& a : actions) copies.push_back(copyOf(a));
    return copies;
}

}  // namespace

// ---- Moves ----

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }
ActionPtr MoveBy::clone() const { return create(duration_, delta_); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a move later in a Sequence sets out from where the
    // earlier ones left the node.
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Set from the start position and not added to the current one: uneven frames build up no
    // error, but a position set by others meanwhile is overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 end) { return std::make_shared<MoveTo>(duration, end); }
// Copies the end point, not delta_, which depends on where the node stood at the last start.
ActionPtr MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ the base call has just read. From x = 10 to 40 the delta is 30, and t = 0.5
    // gives 25.
    delta_ = end_ - start_;
}

// ---- Scales ----

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleTo>(duration, sx, sy);
}
ActionPtr ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleBy>(duration, sx, sy);
}
ActionPtr ScaleBy::clone() const { return create(duration_, endX_, endY_); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the deltas the base call worked out as if the factors were end scales. A node at 2
    // with factor 1.5 gets 2 * 1.5 - 2 = 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;  // endX_/endY_ hold the factors
    deltaY_ = startY_ * endY_ - startY_;
}

// ---- Fades ----

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
ActionPtr FadeTo::clone() const { return create(duration_, end_); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounded, not cut off: from 255 to 0 at t = 0.5 the value 127.5 becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))));
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }
ActionPtr FadeOut::clone() const { return create(duration_); }

// ---- Time ----

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }
ActionPtr DelayTime::clone() const { return create(duration_); }

std::shared_ptr<Blink> Blink::create(float duration, int times) { return std::make_shared<Blink>(duration, times); }
ActionPtr Blink::clone() const { return create(duration_, times_); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5: t = 0.1 is hidden, t = 0.3 shown. At t = 1 the remainder is 0, so the node is hidden
    // until stop() restores it.
    target_->setVisible(m > slice / 2);
}
void Blink::stop() {
    // Must come before the base call, which forgets the target.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// ---- Instants ----

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
std::shared_ptr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    auto a = std::make_shared<CallFunc>();
    a->fnWithTarget_ = std::move(fn);
    return a;
}
ActionPtr CallFunc::clone() const {
    auto a = std::make_shared<CallFunc>();
    // The function objects are copied, but whatever they captured by pointer or reference is
    // shared with the clone.
    a->fn_ = fn_;
    a->fnWithTarget_ = fnWithTarget_;
    return a;
}
void CallFunc::update(float) {
    if (fnWithTarget_) {
        fnWithTarget_(target_);
    } else if (fn_) {
        fn_();
    }
}

// ---- Sequence ----

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions) : actions_(std::move(actions)) {
    // Null entries are dropped first, so later code may use each child without a test.
    std::erase(actions_, nullptr);
    float sum = 0;
    for (auto& a : actions_) {
        sum += a->getDuration();
        // Running end times: durations 1, 2 and 1 give 1, 3 and 4. They are fixed here, so a later
        // setDuration() on a child does not move them.
        ends_.push_back(sum);
    }
    duration_ = sum;
}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// The children are cloned too, since each holds progress and a target of its own.
ActionPtr Sequence::clone() const { return create(copiesOf(actions_)); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started yet; update() starts each when its turn comes, so it reads the node as
    // its predecessor left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    float now = t >= 1 ? duration_ : t * duration_;
    // One call may finish several children after a long frame. With ends 1, 3 and 4, a first call
    // at t = 0.5 has now = 2: the first child gets update(1) and stop(), the second starts and
    // gets (2 - 1) / 2 = 0.5.
    while (target_ && current_ < actions_.size()) {
        auto& a = actions_[current_];
        float begin = current_ == 0 ? 0 : ends_[current_ - 1];
        float end = ends_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (now >= end) {
            a->update(1);
            if (!target_) return;  // a call-back stopped this sequence (e.g. removed its node)
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        float d = end - begin;
        a->update(d > 0 ? (now - begin) / d : 1);
        break;
    }
}

void Sequence::stop() {
    // Children before the current one had their stop() in update(), and those after it were never
    // started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// ---- Spawn ----

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions) : actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    // The longest child sets the duration; shorter ones finish early in update().
    for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
    finished_.assign(actions_.size(), false);
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

ActionPtr Spawn::clone() const { return create(copiesOf(actions_)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    float now = t >= 1 ? duration_ : t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        // With children of 1 s and 2 s, t = 0.75 gives now = 1.5: the first is at 1 and finishes,
        // the second is at 0.75.
        float local = (d > 0 && now < d) ? now / d : 1;
        actions_[i]->update(local);
        if (!target_) return;
        if (local >= 1) {
            actions_[i]->stop();
            // Marked so that it gets no further update(); a call-back would otherwise run again on
            // each frame.
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

// ---- Repeat ----

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times) : inner_(std::move(action)), times_(times) {
    duration_ = inner_ ? inner_->getDuration() * static_cast<float>(times_) : 0;
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    if (!action) return nullptr;
    return std::make_shared<Repeat>(std::move(action), times);
}

ActionPtr Repeat::clone() const { return create(copyOf(inner_), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    // Progress counted in runs: 3 times at t = 0.5 gives 1.5, so one run is completed and the
    // second stands at 0.5.
    float runs = t >= 1 ? static_cast<float>(times_) : t * static_cast<float>(times_);
    while (target_ && completed_ < times_ && runs >= static_cast<float>(completed_ + 1)) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Restarting makes the child read the node's state again, so a repeated MoveBy goes on
        // from where the last run ended. After the final run it stays stopped.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (target_ && completed_ < times_) inner_->update(runs - static_cast<float>(completed_));
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// ---- RepeatForever ----

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
    if (!action) return nullptr;
    return std::make_shared<RepeatForever>(std::move(action));
}

ActionPtr RepeatForever::clone() const { return create(copyOf(inner_)); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A long frame may span several runs; each restart gets the time left over.
    for (int guard = 0; target_ && inner_->isDone() && guard < 1000; ++guard) {
        // Must be read before the restart, which sets the elapsed time to 0. For a 0.5 s child, a
        // step of 1.2 leaves 0.7, then 0.2, which is stepped without finishing another run.
        float over = 0;
        if (auto* iv = dynamic_cast<ActionInterval*>(inner_.get())) over = iv->getElapsed() - iv->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A child without length would be done again at once, so it gets one run per step.
        if (over <= 0 || inner_->getDuration() <= 0) break;
        inner_->step(over);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// ---- Animate ----

Animate::Animate(Animation animation) : animation_(std::move(animation)) {
    // With 0 loops the frame total in update() would be 0, and total - 1 would wrap to a huge
    // index.
    if (animation_.loops == 0) animation_.loops = 1;
    duration_ = static_cast<float>(animation_.frames.size()) * animation_.delayPerFrame *
                static_cast<float>(animation_.loops);
}

std::shared_ptr<Animate> Animate::create(Animation animation) { return std::make_shared<Animate>(std::move(animation)); }
ActionPtr Animate::clone() const { return create(animation_); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has this number, so the first update() sets an image.
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalImage_ = sprite ? sprite->imageName() : std::string();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    size_t n = animation_.frames.size();
    if (!sprite || n == 0) return;
    size_t total = n * animation_.loops;
    auto index = static_cast<size_t>(t * static_cast<float>(total));
    // At t = 1 the index is one past the end. With 4 frames and 2 loops, 8 becomes 7, which is
    // frame 3; t = 0.6 gives 4, frame 0 of the second loop.
    if (index >= total) index = total - 1;
    int frame = static_cast<int>(index % n);
    if (frame != shown_) {
        shown_ = frame;
        sprite->setImage(animation_.frames[static_cast<size_t>(frame)]);
    }
}

void Animate::stop() {
    if (animation_.restoreOriginalFrame)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setImage(originalImage_);
    ActionInterval::stop();
}

}  // namespace ember
