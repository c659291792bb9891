// A decoded image: its pixels stay on the CPU side so a renderer can (re)upload them at any time,
// e.g. after the GL context was lost.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ember {

struct Texture {
    std::string name;            // the file name the game asked for
    int width = 0, height = 0;   // pixels (one pixel is one design unit for the game's art)
    std::vector<uint8_t> rgba;   // straight (non-premultiplied) RGBA8, row 0 at the top
    // Set by the renderer that uploaded it; 0 = not on the GPU (yet).
    uint32_t gpuHandle = 0;
    uint32_t gpuGeneration = 0;  // the renderer's context generation the handle belongs to
    // Set by the renderer with the handle: when the last copy of the texture goes, the GPU copy is
    // released by the renderer (on its own thread, never from here).
    std::shared_ptr<void> gpuRelease;
};
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ember
