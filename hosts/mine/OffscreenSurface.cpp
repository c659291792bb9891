#include "hosts/mine/OffscreenSurface.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/gl/EglContext.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/ImageFile.h"

namespace minehost {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->width_ = width;
    s->height_ = height;
    s->context_ = ember::EglContext::createSurfaceless();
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
    return context_ && makeFrame();
}

std::vector<uint8_t> OffscreenSurface::readPixels() const {
    if (!frame_) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> line(row);
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = &pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &pixels[static_cast<size_t>(height_ - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

bool OffscreenSurface::screenshot(const std::string& path) const {
    return ember::writeImage(path, width_, height_, readPixels(), ember::imageFormatForName(path));
}

void OffscreenSurface::flush() const { glFlush(); }

}  // namespace minehost
