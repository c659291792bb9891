// The headless host's GL surface: a surfaceless EGL context with an off-screen frame bound as the
// framebuffer to draw into, as a device's surface view gives the library its window surface.
// The host owns it; the library only draws into whatever it finds bound.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ember {
class EglContext;
class Framebuffer;
}  // namespace ember

namespace minehost {

class OffscreenSurface {
public:
    // Null, with one log line, when no GL context can be had here.
    static std::unique_ptr<OffscreenSurface> create(int width, int height);
    ~OffscreenSurface();

    int width() const { return width_; }
    int height() const { return height_; }
    // Destroys the context with everything in it and makes a new, empty one with a new frame
    // bound (what a device does when its surface goes). False when none could be made.
    bool recreate();
    // The frame drawn so far, RGBA8 top row first.
    std::vector<uint8_t> readPixels() const;
    // PNG unless the name ends in .jpg/.jpeg.
    bool screenshot(const std::string& path) const;
    // Hands the queued drawing to the driver (one call a frame keeps a software driver's queue short).
    void flush() const;

private:
    OffscreenSurface() = default;
    bool makeFrame();

    int width_ = 0, height_ = 0;
    std::unique_ptr<ember::EglContext> context_;
    std::unique_ptr<ember::Framebuffer> frame_;
};

}  // namespace minehost
