// The headless host's GL surface: a surfaceless EGL context with an off-screen frame bound as the
// framebuffer to draw into, as a device's surface view gives the library its window surface,
// behind it a simulated swap chain of 1 to 3 buffers (the frame is the buffer being drawn).
// The host owns it; the library only draws into whatever it finds bound.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ember {
class EglContext;
class Framebuffer;
class SimulatedSwapChain;
}  // namespace ember

namespace minehost {

class OffscreenSurface {
public:
    // Null, with one log line, when no GL context can be had here.
    static std::unique_ptr<OffscreenSurface> create(int width, int height, int buffers = 1);
    ~OffscreenSurface();

    int width() const { return width_; }
    int height() const { return height_; }
    // Destroys the context with everything in it and makes a new, empty one with a new frame
    // bound (what a device does when its surface goes). False when none could be made.
    bool recreate();
    // The picture last shown, RGBA8 top row first.
    std::vector<uint8_t> readPixels() const;
    // PNG unless the name ends in .jpg/.jpeg.
    bool screenshot(const std::string& path) const;
    // Shows the frame's picture (the swap): the host waits until the driver has drawn it, as the
    // window's swap does and a swap chain holds back a game that runs ahead of the screen (a software
    // driver never waited on queues frame after frame, more on a loaded machine, and keeps the
    // memory of every frame it ever had queued), and the frame holds the chain's next buffer.
    void present();
    // The age of the buffer now in the frame, as EGL_EXT_buffer_age tells it (0: never drawn).
    int bufferAge() const;

private:
    OffscreenSurface() = default;
    bool makeFrame();

    int width_ = 0, height_ = 0, buffers_ = 1;
    std::unique_ptr<ember::EglContext> context_;
    std::unique_ptr<ember::Framebuffer> frame_;
    std::unique_ptr<ember::SimulatedSwapChain> chain_;
};

}  // namespace minehost
