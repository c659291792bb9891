/*
 * Builds an off-screen drawing target in the order context, frame, chain, since each needs the one
 * before it, and leaves the frame bound with a viewport of its full size. recreate() drops the old
 * set and repeats this with the stored size and buffer count. Showing and reading the picture both
 * go through the chain.
 */
#include "hosts/mine/OffscreenSurface.h"

#include <GLES2/gl2.h>

#include "engine/gl/EglContext.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/ImageFile.h"
#include "engine/gl/SimulatedSwapChain.h"

namespace minehost {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height, int buffers) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->width_ = width;
    s->height_ = height;
    s->buffers_ = buffers;
    s->context_ = ember::EglContext::createSurfaceless();
    // On failure s is destroyed here; its destructor only resets pointers, so members still null
    // do no harm.
    if (!s->context_ || !s->makeFrame()) return nullptr;
    return s;
}

OffscreenSurface::~OffscreenSurface() {
    chain_.reset();  // GL objects before their context
    frame_.reset();
    context_.reset();
}

bool OffscreenSurface::makeFrame() {
    frame_ = ember::Framebuffer::create(width_, height_);
    if (!frame_) return false;
    chain_ = ember::SimulatedSwapChain::create(*frame_, buffers_);
    if (!chain_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->name());
    glViewport(0, 0, width_, height_);
    return true;
}

// After a false return chain_ is null, so readPixels(), present() and bufferAge() take their empty
// paths until a later call succeeds.
bool OffscreenSurface::recreate() {
    // Their names go with the old context: forgotten, never deleted in the new one.
    if (chain_) chain_->forget();
    chain_.reset();
    if (frame_) frame_->forget();
    frame_.reset();
    context_.reset();
    context_ = ember::EglContext::createSurfaceless();
    return context_ && makeFrame();
}

std::vector<uint8_t> OffscreenSurface::readPixels() const {
    if (!chain_) return {};
    return chain_->shownPixels();
}

bool OffscreenSurface::screenshot(const std::string& path) const {
    return ember::writeImage(path, width_, height_, readPixels(), ember::imageFormatForName(path));
}

void OffscreenSurface::present() {
    if (!chain_) return;
    chain_->present();
    glFinish();
}

int OffscreenSurface::bufferAge() const { return chain_ ? chain_->age() : 0; }

}  // namespace minehost
