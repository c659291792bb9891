/*
 * Keeps one EGL context and the off-screen framebuffer bound in it, from which pixels are read
 * back for screenshots. The frame is made after its context and given up before it, both when the
 * surface is recreated and when it is destroyed.
 */
#include "hosts/mine/OffscreenSurface.h"

#include <GLES2/gl2.h>


#include "engine/gl/EglContext.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/ImageFile.h"

namespace minehost {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->width_ = width;
    s->height_ = height;
    s->context_ = ember::EglContext::createSurfaceless();
    // The short-circuit keeps makeFrame's GL calls from running without a context; the half-built
    // object is destroyed on the null return.
    if (!s->context_ || !s->makeFrame()) return nullptr;
    return s;
}

OffscreenSurface::~OffscreenSurface() {
    frame_.reset();  // before its context
    context_.reset();
}

bool OffscreenSurface::makeFrame() {
    frame_ = ember::Framebuffer::create(width_, height_);
    if (!frame_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->name());
    glViewport(0, 0, width_, height_);
    return true;
}

bool OffscreenSurface::recreate() {
    if (frame_) frame_->forget();  // its names go with the old context
    frame_.reset();
    context_.reset();
    context_ = ember::EglContext::createSurfaceless();
    // On failure frame_ stays null, so readPixels then returns an empty vector.
    return context_ && makeFrame();
}

std::vector<uint8_t> OffscreenSurface::readPixels() const {
    if (!frame_) return {};
    return ember::readPixelsTopDown(frame_->name(), width_, height_);
}

bool OffscreenSurface::screenshot(const std::string& path) const {
    return ember::writeImage(path, width_, height_, readPixels(), ember::imageFormatForName(path));
}

void OffscreenSurface::flush() const { glFlush(); }

}  // namespace minehost
