// A decoded image. Its pixels are held on the CPU side until a renderer has them on the GPU; an
// image decoded from a file then lets them go (the driver holds the only copy) and is decoded
// from the file again should the GL context be lost. Any other image keeps its pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ember {

struct Texture {
    std::string name;            // the file name the game asked for
    // Pixels (one pixel is one design unit for the game's art). The GPU copy may have fewer texels
    // (a frame that shows the art at half size gets half a side); these stay the art's size.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // straight (non-premultiplied) RGBA8, row 0 at the top
    // The file the pixels came from (a full path); empty when they can only be kept.
    std::string sourcePath;
    // Set by the renderer that uploaded it; 0 = not on the GPU (yet).
    uint32_t gpuHandle = 0;
    uint32_t gpuGeneration = 0;  // the renderer's context generation the handle belongs to
    // Set by the renderer with the handle: when the last copy of the texture goes, the GPU copy is
    // released by the renderer (on its own thread, never from here).
    std::shared_ptr<void> gpuRelease;
};
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ember
