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
    if (lastFrame_) dt = std::clamp(std::chrono::duration<double>(now - *lastFrame_).count(), 0.0, kMaxFrameSeconds);
    lastFrame_ = now;
    return static_cast<float>(dt);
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

// ---- fingers ----

namespace {
std::optional<Vec2> designPoint(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Director::shared().frameToDesign({x, y});
}
}  // namespace

void GlView::fingerDown(int id, float x, float y) {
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
    director.touchesBegan(id, *p);
}

void GlView::fingerMove(int id, float x, float y) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    std::optional<Vec2> p = designPoint(x, y);
    if (!p) return;  // in the bars: the finger stays where it last was inside
    it->second = *p;
    Director::shared().touchesMoved(id, *p);
}

void GlView::fingerUp(int id, float x, float y) { fingerLifted(id, x, y, false); }
void GlView::fingerCancel(int id, float x, float y) { fingerLifted(id, x, y, true); }

void GlView::fingerLifted(int id, float x, float y, bool cancelled) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const Vec2 p = designPoint(x, y).value_or(it->second);
    fingers_.erase(it);
    if (cancelled)
        Director::shared().touchesCancelled(id, p);
    else
        Director::shared().touchesEnded(id, p);
}

}  // namespace ember
