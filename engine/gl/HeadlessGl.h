// Drawing with no display, for tests and benchmarks of the renderer: a surfaceless EGL context, an
// off-screen frame of a given pixel size and a GL renderer of its own drawing into it. Screenshots
// read the frame back; surfaceLost() throws the whole context away and makes a new one, as a
// device does when its GL surface goes. (The game itself draws with the renderer its own GL view
// makes; the headless host only gives it a context.)
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/EglContext.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/GlRenderer.h"

namespace ember {

class HeadlessGl {
public:
    // Null, with one log line, when no GL context can be had (the caller then draws with a
    // NullRenderer). The new renderer becomes GlRenderer::current().
    static std::unique_ptr<HeadlessGl> create(int frameWidth, int frameHeight, Size design);
    ~HeadlessGl();

    GlRenderer& renderer() { return *renderer_; }
    Framebuffer& frame() { return *framebuffer_; }
    int frameWidth() const { return framebuffer_->width(); }
    int frameHeight() const { return framebuffer_->height(); }
    bool resize(int frameWidth, int frameHeight);

    // Ends a frame as a swap would on a screen: the queued GL work is handed to the driver, so
    // frames drawn with no swap do not pile up commands and buffer copies without bound.
    void present();

    // The last frame drawn, RGBA8 top row first.
    std::vector<uint8_t> readPixels() const { return renderer_->readPixels(); }
    // Writes the last frame drawn; PNG unless the name ends in .jpg/.jpeg.
    bool screenshot(const std::string& path) const;

    // Destroys the GL context and makes a new one; the renderer reloads its shaders and uploads
    // these textures again (any other texture is uploaded when next drawn). False when no new
    // context could be made: the renderer then draws nothing.
    bool surfaceLost(const std::vector<TexturePtr>& textures);
    // The two halves of surfaceLost, for a device-like flow where the platform loses the context
    // and the game's own renderer init rebuilds what the GPU held:
    // loseContext() leaves a new, empty context current (false when none could be made);
    // restoreGraphics() then reloads the shaders and uploads these textures again.
    bool loseContext();
    bool restoreGraphics(const std::vector<TexturePtr>& textures);

private:
    HeadlessGl() = default;
    std::unique_ptr<EglContext> context_;
    bool contextReady_ = true;  // false after a loseContext() that made no usable context
    std::unique_ptr<Framebuffer> framebuffer_;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace ember
