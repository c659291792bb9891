/*
 * Draws node trees into an off-screen framebuffer and keeps a copy of the pixels in memory. The
 * calls go begin, visit any number of times, end; renderer_ is set only between begin and end, and
 * when begin cannot start it stays null, which turns the other two into no-ops. Saving needs only
 * the copied pixels, so it works after end without the renderer.
 */
#include "engine/gl/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"

namespace ember {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    std::shared_ptr<RenderTexture> rt(new RenderTexture());
    rt->width_ = width;
    rt->height_ = height;
    return rt;
}

RenderTexture::~RenderTexture() {
    // A target from a context that has since been lost is only forgotten.
    if (target_ && (!GlRenderer::current() || GlRenderer::current()->contextGeneration() != targetGeneration_))
        target_->forget();
}

void RenderTexture::begin(Color4F clear) {
    // Dropped first, so a begin that fails cannot leave the previous picture to be saved as the
    // new one.
    pixels_.clear();
    renderer_ = GlRenderer::current();
    if (!renderer_ || !renderer_->isReady()) {
        renderer_ = nullptr;
        return;
    }
    // The framebuffer is reused from picture to picture while the context generation stays the
    // same. After a change its GL name belongs to a lost context, so it is forgotten and a new one
    // made.
    if (!target_ || targetGeneration_ != renderer_->contextGeneration()) {
        if (target_) target_->forget();
        target_ = Framebuffer::create(width_, height_);
        targetGeneration_ = renderer_->contextGeneration();
    }
    if (!target_) {
        renderer_ = nullptr;
        return;
    }
    renderer_->pushTarget(target_->name(), width_, height_,
                          Size(static_cast<float>(width_), static_cast<float>(height_)));
    renderer_->beginFrame(clear);
}

void RenderTexture::visit(Node& root) {
    if (renderer_) root.visit(*renderer_, Affine::identity());
}

void RenderTexture::end() {
    if (!renderer_) return;
    renderer_->endFrame();
    // Read while this target is still the pushed one; after popTarget the renderer is back on the
    // earlier target.
    pixels_ = renderer_->readPixels();
    renderer_->popTarget();
    renderer_ = nullptr;
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format) const {
    if (pixels_.empty()) {
        logFormat("ember: no picture to save as %s (nothing could be drawn)", fileName.c_str());
        return false;
    }
    const std::string path = FileUtils::shared().writableFilePath(fileName);
    if (path.empty()) {
        logFormat("ember: %s is not saved: no writable folder holds it", fileName.c_str());
        return false;
    }
    return writeImage(path, width_, height_, pixels_, format);
}

}  // namespace ember
