// A phone's swap chain of 1 to 3 buffers, played behind one off-screen frame for hosts and tests
// that have no window: the frame is always the buffer being drawn (as framebuffer 0 is on a
// device), and present() shows it and brings in the next buffer's contents, the picture it was
// last shown with, or junk (magenta) when it has never been drawn. age() is what the device's
// EGL_EXT_buffer_age would answer for the buffer now in the frame. One buffer is a surface that
// keeps its picture across swaps (age 1 once something was shown).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gl/Framebuffer.h"

namespace ember {

class SimulatedSwapChain {
public:
    static constexpr int kMaxBuffers = 3;
    // The frame's size and contents are the chain's first buffer. Null, with one log line, when
    // the count is out of 1..kMaxBuffers or the other buffers cannot be made (current context).
    static std::unique_ptr<SimulatedSwapChain> create(Framebuffer& frame, int buffers);

    int buffers() const { return static_cast<int>(drawnAt_.size()); }
    // Frames since the buffer now in the frame was shown: 0 when it never was.
    int age() const;
    // The frame's picture is shown; the frame then holds the next buffer of the chain.
    void present();
    // RGBA8 pixels of the picture last shown, top row first (empty before the first present).
    std::vector<uint8_t> shownPixels() const;
    // After a context loss the buffers' names are gone with it: forget, never delete them.
    void forget();

private:
    SimulatedSwapChain(Framebuffer& frame) : frame_(frame) {}
    Framebuffer& frame_;
    std::vector<std::unique_ptr<Framebuffer>> copies_;  // the buffers' pictures while out of the frame
    std::vector<uint64_t> drawnAt_;                     // the present that last showed each (0: none)
    size_t inFrame_ = 0, shown_ = 0;
    uint64_t presents_ = 0;
};

}  // namespace ember
