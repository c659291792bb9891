#include "engine/gl/GlView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ember {
namespace {

// Without a current context every GL call is a no-op and glGetString answers null.
bool contextIsCurrent() { return glGetString(GL_VERSION) != nullptr; }

uint32_t boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return static_cast<uint32_t>(name);
}

}  // namespace

GlView& GlView::shared() {
    // Lives for the process: the director may still hold the renderer at exit.
    static GlView* view = new GlView();
    return *view;
}

bool GlView::createRenderer() {
    auto renderer = std::make_shared<GlRenderer>(Director::shared().getDesignResolutionSize());
    if (!renderer->isReady()) return false;
    renderer_ = std::move(renderer);
    renderer_->setBufferAge(bufferAge_);
    renderer_->setPresentsEveryFrame(drawEveryFrame_);
    GlRenderer::setCurrent(renderer_.get());
    Director::shared().setRenderer(renderer_);
    return true;
}

bool GlView::surfaceCreated(int widthPx, int heightPx) {
    if (!contextIsCurrent()) {
        logLine("ember: no GL context is current at the surface's creation; nothing is drawn");
        return false;
    }
    bool ok = false;
    if (!renderer_) {
        ok = createRenderer();
    } else {
        // The old context and every object in it are gone: forget them, build anew.
        renderer_->contextLost();
        ok = renderer_->contextRestored();
    }
    if (!ok) {
        logLine("ember: the GL renderer cannot be set up on this context; nothing is drawn");
        return false;
    }
    applyFrame(widthPx, heightPx);
    renderer_->reloadTextures(TextureCache::shared().allTextures());
    Director::shared().requestFrame();  // the new surface holds no picture yet
    return true;
}

void GlView::surfaceChanged(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return;
    if (renderer_) applyFrame(widthPx, heightPx);
    Director::shared().setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    Director::shared().requestFrame();  // a changed surface shows its picture anew
}

void GlView::applyFrame(int widthPx, int heightPx) {
    renderer_->setDesignSize(Director::shared().getDesignResolutionSize());
    const int density = renderer_->textureReduction();
    renderer_->setFrame(widthPx, heightPx, boundFramebuffer());
    // A frame of another scale wants its textures at another density (sharper in a larger
    // window): every image held moves now, so the old atlas pages go at once.
    if (renderer_->textureReduction() != density) renderer_->reloadTextures(TextureCache::shared().allTextures());
}

float GlView::secondsSinceLastFrame() {
    if (fixedFrameSeconds_ > 0) return fixedFrameSeconds_;
    const Clock::time_point now = Clock::now();
    double dt = 0;
    // A wait the library asked for is game time; beyond it, a stall is cut short as ever.
    if (lastFrame_)
        dt = std::clamp(std::chrono::duration<double>(now - *lastFrame_).count(), 0.0, allowedWait_ + kMaxFrameSeconds);
    lastFrame_ = now;
    allowedWait_ = 0;
    return static_cast<float>(dt);
}

int GlView::nextFrameIn() {
    auto& director = Director::shared();
    const float seconds = director.isAnimating() ? director.nextFrameIn() : -1.f;
    // The game's time stands still between frames: what is due is due that long after the last
    // frame, and the frame that comes then plays all of it.
    allowedWait_ = std::max(0.0, static_cast<double>(seconds));
    if (seconds < 0) return -1;
    double fromNow = seconds;
    if (lastFrame_ && fixedFrameSeconds_ <= 0)
        fromNow -= std::chrono::duration<double>(Clock::now() - *lastFrame_).count();
    // Rounded up: a frame woken before its timer is due would only have to come again.
    return static_cast<int>(std::min(std::ceil(std::max(fromNow, 0.0) * 1000), 24.0 * 3600 * 1000));
}

void GlView::catchUpClock() {
    auto& director = Director::shared();
    if (fixedFrameSeconds_ > 0 || !lastFrame_ || !director.isAnimating()) return;
    const double since = std::chrono::duration<double>(Clock::now() - *lastFrame_).count();
    // Within a frame's interval the next frame's time is what a running loop would play anyway.
    if (since <= director.getAnimationInterval()) return;
    director.advance(secondsSinceLastFrame());
}

bool GlView::drawFrame() {
    auto& director = Director::shared();
    // A stopped director plays no time, not even on its first frame back.
    if (!director.isAnimating()) {
        lastFrame_.reset();
        return false;
    }
    // The game sets its design size at launch, after the renderer was made.
    if (renderer_ && !(director.getDesignResolutionSize() == renderer_->designSize()))
        renderer_->setDesignSize(director.getDesignResolutionSize());
    return director.mainLoop(secondsSinceLastFrame());
}

void GlView::setBufferAge(int age) {
    // A swap chain's host says the age before every frame: only news asks for a frame.
    if (age == bufferAge_) return;
    bufferAge_ = age;
    if (renderer_) renderer_->setBufferAge(age);
    Director::shared().requestFrame();
}

void GlView::setDrawEveryFrame(bool on) {
    drawEveryFrame_ = on;
    if (renderer_) renderer_->setPresentsEveryFrame(on);
    Director::shared().setDrawEveryFrame(on);
}

// ---- fingers ----

namespace {
std::optional<Vec2> designPoint(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Director::shared().frameToDesign({x, y});
}
}  // namespace

void GlView::fingerDown(int id, float x, float y, TouchKind kind) {
    catchUpClock();
    auto& director = Director::shared();
    std::optional<Vec2> p = designPoint(x, y);
    if (!p) {
        // A press in the bars reaches nothing; a finger of the same id still down is over.
        if (auto it = fingers_.find(id); it != fingers_.end()) {
            const Vec2 last = it->second;
            fingers_.erase(it);
            director.touchesCancelled(id, last);
        }
        return;
    }
    fingers_[id] = *p;
    director.touchesBegan(id, *p, kind);
}

void GlView::fingerMove(int id, float x, float y) {
    catchUpClock();
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    std::optional<Vec2> p = designPoint(x, y);
    if (!p) {
        // Off the picture (into a bar, out of the window): the touch is over and was no tap;
        // whatever it held lets go where the finger last was inside.
        const Vec2 last = it->second;
        fingers_.erase(it);
        Director::shared().touchesCancelled(id, last);
        return;
    }
    it->second = *p;
    Director::shared().touchesMoved(id, *p);
}

void GlView::alternateTap(float x, float y) {
    catchUpClock();
    if (std::optional<Vec2> p = designPoint(x, y)) Director::shared().alternateTap(*p);
}

void GlView::fingerUp(int id, float x, float y) { fingerLifted(id, x, y, false); }
void GlView::fingerCancel(int id, float x, float y) { fingerLifted(id, x, y, true); }

void GlView::fingerLifted(int id, float x, float y, bool cancelled) {
    catchUpClock();
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const std::optional<Vec2> inside = designPoint(x, y);
    const Vec2 p = inside.value_or(it->second);
    fingers_.erase(it);
    // A finger lifted off the picture never taps what it last was over.
    if (cancelled || !inside)
        Director::shared().touchesCancelled(id, p);
    else
        Director::shared().touchesEnded(id, p);
}

}  // namespace ember
