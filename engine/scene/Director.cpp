#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/FreeMemory.h"
#include "engine/base/ShowAll.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FocusRing.h"
#include "engine/scene/FrameRequest.h"
#include "engine/scene/Transition.h"

namespace ember {

namespace {
Director* g_alive = nullptr;
bool g_destroyed = false;
bool g_frameRequested = true;  // nothing is on screen before the first frame
}

void requestFrame() { g_frameRequested = true; }
bool isFrameRequested() { return g_frameRequested; }

Director& Director::shared() {
    static Director director;
    return director;
}

Director* Director::instanceIfAlive() {
    if (g_destroyed) return nullptr;
    return &shared();
}

Director::Director() : renderer_(std::make_shared<NullRenderer>()) {
    g_alive = this;
    updateViewport();
}

Director::~Director() {
    // Scenes go first, while the scheduler and friends they unregister from still exist.
    next_.reset();
    running_.reset();
    overlay_.reset();
    g_alive = nullptr;
    g_destroyed = true;
}

// ---- View ----

void Director::setFrameSize(Size pixels) {
    if (!(pixels == frameSize_)) ember::requestFrame();
    frameSize_ = pixels;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) return;
    if (!(Size(width, height) == designSize_)) ember::requestFrame();
    designSize_ = {width, height};
    updateViewport();
}

void Director::updateViewport() {
    const ShowAllViewport v = showAllViewport(designSize_, frameSize_);
    scale_ = v.scale;
    viewport_ = v.pixels;
}

std::optional<Vec2> Director::frameToDesign(Vec2 px) const {
    float x = (px.x - viewport_.origin.x) / scale_;
    float y = (viewport_.origin.y + viewport_.size.height - px.y) / scale_;
    // Rounding may put an edge pixel a hair outside; such points are snapped onto the edge.
    constexpr float kEdge = 1e-3f;
    if (x < -kEdge || y < -kEdge || x > designSize_.width + kEdge || y > designSize_.height + kEdge)
        return std::nullopt;
    return Vec2(std::clamp(x, 0.f, designSize_.width), std::clamp(y, 0.f, designSize_.height));
}

Vec2 Director::designToFrame(Vec2 d) const {
    return {viewport_.origin.x + d.x * scale_, viewport_.origin.y + viewport_.size.height - d.y * scale_};
}

// ---- Scenes ----

void Director::runWithScene(ScenePtr scene) {
    if (!scene) return;
    ended_ = false;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    next_ = std::move(scene);
    setNextScene();
}

void Director::replaceScene(ScenePtr scene) {
    if (!scene) return;
    ended_ = false;
    // A transition of no duration is the same as replacing at once with its scene.
    if (auto* t = dynamic_cast<TransitionScene*>(scene.get()); t && t->getDuration() <= 0 && t->getInScene())
        scene = t->getInScene();
    next_ = std::move(scene);
}

void Director::setNextScene() {
    ScenePtr next = std::move(next_);
    next_.reset();
    if (!next || next == running_) return;
    auto* runningTransition = dynamic_cast<TransitionScene*>(running_.get());
    // A change starts here unless a transition that began it hands over its scene.
    if (renderer_ && !runningTransition) renderer_->screenChangeBegins();
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    // A transition's incoming scene is already running when the transition hands it over.
    bool nextAlreadyEntered = runningTransition && runningTransition->getInScene() == next;
    if (runningTransition) runningTransition->inHandedOver_ = nextAlreadyEntered;

    touchDispatcher_.cancelAll();
    ScenePtr old = running_;
    if (old && !nextTransition) {
        // The outgoing scene leaves and stops its actions and timers.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    if (nextTransition) nextTransition->out_ = old;  // it keeps showing the old scene
    running_ = std::move(next);
    ember::requestFrame();
    if (!nextAlreadyEntered) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    // Once a screen has gone for good, the images only it showed leave memory (the driver's copy
    // with them); going back to it decodes them again.
    const bool screenLeft = old != nullptr;  // the first screen leaves nothing behind
    old.reset();
    if (!dynamic_cast<TransitionScene*>(running_.get())) {
        FontCache::shared().removeUnusedFonts();  // first: their pages then go with the images
        TextureCache::shared().removeUnusedTextures();
        if (renderer_) renderer_->screenChangeEnded();
        if (screenLeft) freedByScreenChange_ = true;
    }
}

// ---- Running ----

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
    next_.reset();
    touchDispatcher_.cancelAll();
    if (running_) {
        ScenePtr old = std::move(running_);
        running_.reset();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    ended_ = true;
    ember::requestFrame();
}

bool Director::keyBackClicked() {
    if (next_ || !touchDispatcher_.isDispatchEvents()) return false;
    return keypadDispatcher_.keyBack();
}

bool Director::keyDown(Key key) {
    if (next_ || !touchDispatcher_.isDispatchEvents()) return false;
    return keypadDispatcher_.keyDown(key);
}

void Director::pointerUsed() { FocusRing::hideAll(); }

int Director::addFrameHook(std::function<void()> hook) { return addFrameHook(std::move(hook), {}); }

int Director::addFrameHook(std::function<void()> hook, std::function<float()> dueIn) {
    int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook), std::move(dueIn)});
    return id;
}

void Director::removeFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Director::setOverlay(NodePtr overlay) {
    ember::requestFrame();
    if (overlay_ && overlay_->isRunning()) overlay_->onExit();
    overlay_ = std::move(overlay);
    if (overlay_) overlay_->onEnter();
}

void Director::setRenderer(std::shared_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
    ember::requestFrame();  // a new surface shows nothing yet
}

void Director::startAnimation() {
    animating_ = true;
    ember::requestFrame();
}

void Director::requestFrame() { ember::requestFrame(); }

bool Director::hasWork() const {
    if (g_frameRequested || next_) return true;
    if (paused_) return false;
    return actionManager_.hasRunningActions() || scheduler_.hasEntries();
}

float Director::nextFrameIn() const {
    if (!animating_) return -1;
    if (g_frameRequested || next_ || drawEveryFrame_) return 0;
    float best = -1;
    auto consider = [&best](float seconds) {
        if (seconds >= 0 && (best < 0 || seconds < best)) best = seconds;
    };
    for (const Hook& h : hooks_) consider(h.dueIn ? h.dueIn() : 0.f);
    if (!paused_) {
        if (actionManager_.hasRunningActions()) return 0;
        consider(scheduler_.nextDueIn());
    }
    return best;
}

bool Director::mainLoop(float dt) {
    if (!animating_) return false;
    advance(dt);
    ++totalFrames_;
    if (!g_frameRequested && !drawEveryFrame_) return false;
    drawScene();
    // What drawing itself sets (colours passed down to the images a menu item draws) is
    // derived from what was drawn; it asks for no further frame.
    g_frameRequested = false;
    // The same picture again (the renderer found nothing changed) is nothing new to show, unless
    // the host shows every frame.
    if (!drawEveryFrame_ && !renderer_->pictureChanged()) return false;
    ++drawnFrames_;
    return true;
}

void Director::advance(float dt) {
    if (!animating_) return;
    // Hooks first (on this, the GL thread); a hook may add or remove hooks.
    hookScratch_.assign(hooks_.begin(), hooks_.end());
    for (auto& h : hookScratch_)
        if (std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& x) { return x.id == h.id; })) h.fn();
    hookScratch_.clear();

    if (!paused_) {
        actionManager_.update(dt);
        scheduler_.update(dt);
    }
    if (next_) setNextScene();
}

void Director::drawScene() {
    Renderer& r = *renderer_;
    r.beginFrame(clearColor_);
    Affine root = Affine::identity();
    if (running_) running_->visit(r, root);
    if (overlay_) overlay_->visit(r, root);
    r.endFrame();
    // After the incoming screen's first picture: what outlived the old screen has moved off its
    // pages by now, and what the new one did not take again goes back to the system.
    if (freedByScreenChange_) {
        freedByScreenChange_ = false;
        giveBackFreeMemory();
    }
}

}  // namespace ember
