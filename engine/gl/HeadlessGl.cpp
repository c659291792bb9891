/*
 * Builds an off-screen GL stack in dependency order (context, framebuffer, then renderer) and
 * tears it down in reverse. The renderer is given the framebuffer's GL name, so each replacement
 * framebuffer needs a setFrame() call. After a context loss, contextReady_ gates present() and
 * restoreGraphics(), which needs a successful loseContext() first.
 */
#include "engine/gl/HeadlessGl.h"

#include "engine/base/Log.h"
#include "engine/gl/ImageFile.h"

#include <GLES2/gl2.h>

namespace ember {

std::unique_ptr<HeadlessGl> HeadlessGl::create(int frameWidth, int frameHeight, Size design) {
    // An early return destroys this partly built object; the destructor copes with members still
    // null.
    std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
    gl->context_ = EglContext::createSurfaceless();
    if (!gl->context_) return nullptr;
    gl->framebuffer_ = Framebuffer::create(frameWidth, frameHeight);
    if (!gl->framebuffer_) return nullptr;
    gl->renderer_ = std::make_unique<GlRenderer>(design);
    if (!gl->renderer_->isReady()) return nullptr;
    gl->renderer_->setFrame(frameWidth, frameHeight, gl->framebuffer_->name());
    GlRenderer::setCurrent(gl->renderer_.get());
    return gl;
}

HeadlessGl::~HeadlessGl() {
    // GL objects go before their context.
    renderer_.reset();
    framebuffer_.reset();
    context_.reset();
}

bool HeadlessGl::resize(int frameWidth, int frameHeight) {
    // Made before the old one is let go, so a failed resize keeps the previous frame and size.
    auto fb = Framebuffer::create(frameWidth, frameHeight);
    if (!fb) return false;
    framebuffer_ = std::move(fb);
    renderer_->setFrame(frameWidth, frameHeight, framebuffer_->name());
    return true;
}

void HeadlessGl::present() {
    if (contextReady_) glFlush();
}

bool HeadlessGl::screenshot(const std::string& path) const {
    return writeImage(path, frameWidth(), frameHeight(), readPixels(), imageFormatForName(path));
}

bool HeadlessGl::surfaceLost(const std::vector<TexturePtr>& textures) {
    return loseContext() && restoreGraphics(textures);
}

bool HeadlessGl::loseContext() {
    int w = frameWidth(), h = frameHeight();
    // Lowered first, so both early returns below leave it false.
    contextReady_ = false;
    renderer_->contextLost();
    // Old names are dropped here because the new context may reuse the same numbers for other
    // objects.
    framebuffer_->forget();
    context_.reset();  // every GL object of the old context goes with it
    context_ = EglContext::createSurfaceless();
    if (!context_) return false;
    auto fb = Framebuffer::create(w, h);
    if (!fb) return false;
    framebuffer_ = std::move(fb);
    contextReady_ = true;
    return true;
}

bool HeadlessGl::restoreGraphics(const std::vector<TexturePtr>& textures) {
    // Without a new context and frame there is nothing to rebuild on: the renderer draws nothing.
    if (!contextReady_ || !renderer_->contextRestored()) return false;
    // Comes before the uploads because the frame's scale picks the texel density they use.
    renderer_->setFrame(framebuffer_->width(), framebuffer_->height(), framebuffer_->name());
    renderer_->reloadTextures(textures);
    return true;
}

}  // namespace ember
