// An off-screen RGBA8 colour target in the current GL context (a texture attached to a
// framebuffer object, which every GLES2 implementation can render into).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace ember {

class Framebuffer {
public:
    // Null, with one log line, when the target cannot be made.
    static std::unique_ptr<Framebuffer> create(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    uint32_t name() const { return framebuffer_; }
    uint32_t texture() const { return texture_; }  // the colour attachment
    int width() const { return width_; }
    int height() const { return height_; }
    // After a context loss the names are gone with the old context: forget, never delete them.
    void forget() { framebuffer_ = texture_ = 0; }

private:
    Framebuffer() = default;
    uint32_t framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
};

// The RGBA pixels of a framebuffer (0: the window's back buffer) in the current context, top row
// first as pictures run (GL's rows run bottom-up).
std::vector<uint8_t> readPixelsTopDown(uint32_t framebuffer, int width, int height);

}  // namespace ember
