/*
 * Runs a scene change as a scene of its own that holds the outgoing and incoming scenes. onEnter
 * starts a per-frame timer that turns elapsed time into a fraction from 0 to 1 and passes it to
 * the subclass's progress, which moves or hides the two scenes. At 1, finish asks the director to
 * run the incoming scene, and onExit settles what each scene is still owed.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace ember {

namespace {
const char* const kTransitionKey = "ember.transition";
}

// Fails on a null scene, because the other methods use in_ unchecked. A negative duration becomes
// 0, which ends the transition on the first timer call.
bool TransitionScene::initWithDuration(float duration, ScenePtr inScene) {
    if (!Scene::init() || !inScene) return false;
    duration_ = std::max(0.f, duration);
    in_ = std::move(inScene);
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::shared().getTouchDispatcher().setDispatchEvents(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    elapsed_ = 0;
    // Puts both scenes in their starting state before the timer first fires, so the incoming one
    // is not drawn in its final place.
    progress(0);
    schedule(
        [this](float dt) {
            elapsed_ += dt;
            float t = duration_ > 0 ? std::min(1.f, elapsed_ / duration_) : 1.f;
            progress(t);
            if (t >= 1) finish();
        },
        0, kTransitionKey);
}

void TransitionScene::finish() {
    // A second call would hand the scene over again.
    if (finished_) return;
    finished_ = true;
    unschedule(kTransitionKey);
    // Undoes whatever progress did to the scene, which from here on runs without the transition.
    in_->setPosition(0, 0);
    in_->setVisible(true);
    Director::shared().replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::shared().getTouchDispatcher().setDispatchEvents(true);
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
        // With out_ released here, a later cleanup() does not clean the old scene a second time.
        out_.reset();
    }
    // Handed over, the scene keeps running and only learns that the transition ended; otherwise it
    // has to be shut down here.
    if (inHandedOver_) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Replaced by some other scene before it finished.
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const Affine& parentTransform) {
    // Drawing order puts the incoming scene over the outgoing one, and the transition's own
    // children over both.
    if (out_) out_->visit(renderer, parentTransform);
    in_->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform);
}

// ---- Fade ----

std::shared_ptr<TransitionFade> TransitionFade::create(float duration, ScenePtr scene, Color3B color) {
    auto t = std::make_shared<TransitionFade>();
    if (!t->initWithColor(duration, std::move(scene), color)) return nullptr;
    return t;
}

bool TransitionFade::initWithColor(float duration, ScenePtr scene, Color3B color) {
    if (!initWithDuration(duration, std::move(scene))) return false;
    curtain_ = ColorLayer::create(Color4B{color.r, color.g, color.b, 0});
    return curtain_ != nullptr;
}

void TransitionFade::progress(float t) {
    // First half: the old scene under a thickening curtain; second half: the new one under a
    // thinning one.
    bool first = t < 0.5f;
    // At t = 0.25 the curtain is at 0.5 (opacity 128), at t = 0.5 it is opaque, and at t = 1 it is
    // clear again. The scenes swap visibility at 0.5, where the curtain hides the jump.
    float a = first ? t * 2 : (1 - t) * 2;
    curtain_->setOpacity(static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f));
    in_->setVisible(!first);
    if (out_) out_->setVisible(first);
}

void TransitionFade::visit(Renderer& renderer, const Affine& parentTransform) {
    TransitionScene::visit(renderer, parentTransform);
    curtain_->visit(renderer, parentTransform);
}

// ---- Move in ----

std::shared_ptr<TransitionMoveInR> TransitionMoveInR::create(float duration, ScenePtr scene) {
    auto t = std::make_shared<TransitionMoveInR>();
    if (!t->initWithDuration(duration, std::move(scene))) return nullptr;
    return t;
}

std::shared_ptr<TransitionMoveInL> TransitionMoveInL::create(float duration, ScenePtr scene) {
    auto t = std::make_shared<TransitionMoveInL>();
    if (!t->initWithDuration(duration, std::move(scene))) return nullptr;
    return t;
}

float TransitionMoveInR::startX() const { return Director::shared().getWinSize().width; }
float TransitionMoveInL::startX() const { return -Director::shared().getWinSize().width; }

// With a width of 800 and t = 0.25, the scene stands at x = 600, or at -600 for MoveInL, which
// overrides only startX.
void TransitionMoveInR::progress(float t) { in_->setPosition(startX() * (1 - t), 0); }

}  // namespace ember
