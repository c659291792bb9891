// An off-screen picture that node trees are drawn into, then saved as a file: how the game takes
// a screenshot of its own screen. Draws through the GL renderer in use (GlRenderer::current());
// without one it draws nothing and saving fails with one log line, and the game goes on.
//
//   auto rt = RenderTexture::create(width, height);
//   rt->begin();
//   rt->visit(*Director::shared().getRunningScene());
//   rt->end();
//   rt->saveToFile("screenshot.jpg", ImageFormat::Jpeg);  // into the writable directory
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/ImageFile.h"
#include "engine/render/Renderer.h"

namespace ember {

class Node;
class Framebuffer;
class GlRenderer;

class RenderTexture {
public:
    // Width and height in design units; one pixel each. Never null.
    static std::shared_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture();

    // Starts a picture, cleared to the clear colour (opaque black by default). Anything drawn
    // until end() lands in it; a frame being drawn on screen is kept and goes on after end().
    void begin(Color4F clear = {0, 0, 0, 1});
    // Draws a node tree as if it were the whole screen.
    void visit(Node& root);
    void end();

    // The picture's pixels (RGBA8, top row first); empty when nothing could be drawn.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the picture into the writable directory under this name; false (and one log line)
    // when there is no picture or it cannot be written.
    bool saveToFile(const std::string& fileName, ImageFormat format = ImageFormat::Jpeg) const;

private:
    RenderTexture() = default;
    int width_ = 0, height_ = 0;
    GlRenderer* renderer_ = nullptr;  // the one drawing between begin and end
    std::unique_ptr<Framebuffer> target_;
    uint32_t targetGeneration_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace ember
