/*
 * Makes an off-screen texture target and reads framebuffers back as top-down RGBA rows. All of it,
 * the destructor included, works on the context current at the time of the call. create() puts the
 * caller's framebuffer binding back but leaves the new texture bound, while readPixelsTopDown()
 * leaves the framebuffer it read bound.
 */
#include "engine/gl/Framebuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"

namespace ember {

std::unique_ptr<Framebuffer> Framebuffer::create(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        logFormat("ember: off-screen target of %dx%d pixels is not possible here", width, height);
        return nullptr;
    }
    // Owned from here on, so the early return below deletes whatever names were generated.
    std::unique_ptr<Framebuffer> fb(new Framebuffer());
    fb->width_ = width;
    fb->height_ = height;
    glGenTextures(1, &fb->texture_);
    glBindTexture(GL_TEXTURE_2D, fb->texture_);
    // Null data only reserves storage; the pixels are undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Plain GLES2 can sample a texture whose sides aren't powers of two only with clamped edges
    // and a filter that uses no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fb->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, fb->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb->texture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logFormat("ember: off-screen target of %dx%d pixels is incomplete (0x%x)", width, height, status);
        return nullptr;
    }
    return fb;
}

Framebuffer::~Framebuffer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

std::vector<uint8_t> readPixelsTopDown(uint32_t framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Widened before multiplying, so a large picture's byte count doesn't overflow int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Packs rows without padding whatever alignment was set before, as the row size below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows in place from the outside in: with height 5, rows 0 and 4, then 1 and 3, while
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
    return pixels;
}

}  // namespace ember
