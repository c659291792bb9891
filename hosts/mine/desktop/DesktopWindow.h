// The game in a desktop window: SDL2 with GLES2 over EGL, the same GL renderer as headless runs,
// the mouse as one finger, and frames paced to the director's animation interval (60 a second)
// with sleeps in between.
//
// The simple way:   return runDesktopWindow(options, [](int w, int h) { rendererInit(w, h); });
// Step by step (e.g. a script driving the window):
//   auto window = DesktopWindow::open(options);      // null: no display; fall back to headless
//   startGame(window->frameWidth(), window->frameHeight());
//   while (window->pollEvents()) window->runFrame();
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

struct SDL_Window;
union SDL_Event;

namespace ember {
class GlRenderer;
class SdlGlWindow;
class Director;
}  // namespace ember

namespace minehost {

struct DesktopOptions {
    int width = 405, height = 719;   // window units: half the design size
    std::string title = "Minesweeper";
};

// Where a mouse position (window units, top-left origin) lands in the design area; nullopt in
// the letterbox bars. The director's show-all conversion does the design part.
std::optional<ember::Vec2> mouseToDesign(ember::Vec2 mouse, int windowWidth, int windowHeight, int frameWidth,
                                         int frameHeight, const ember::Director& director);

class DesktopWindow {
public:
    // Opens the window and makes its renderer the director's (and the current GL renderer).
    // Null, with one log line, when there is no display or no GLES2 context.
    static std::unique_ptr<DesktopWindow> open(const DesktopOptions& options);
    ~DesktopWindow();

    int frameWidth() const { return frameW_; }
    // Pictures presented so far.
    unsigned long swappedFrames() const { return swapped_; }
    int frameHeight() const { return frameH_; }
    ember::GlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const;

    // Handles every waiting event: mouse to touches, resizes, minimise/restore as background/
    // foreground. False once the window was closed or the director has ended.
    bool pollEvents();
    // One frame: the director's main loop over the real time since the last frame, presented
    // when it drew a new picture, then a sleep until the next frame is due (or, when nothing is
    // scheduled, until input comes). The window, made hidden, appears at the first frame.
    void runFrame();

    // The touch a script would make with the mouse, in design units.
    void touchDown(ember::Vec2 designPoint);
    void touchMove(ember::Vec2 designPoint);
    void touchUp(ember::Vec2 designPoint);

    // Draws the running scene again and writes it (PNG unless the name ends in .jpg/.jpeg).
    bool screenshot(const std::string& path);
    // Throws the GL context away and makes a new one; the renderer reloads its shaders and
    // uploads these textures again. The game's renderer-init-again step is the caller's.
    bool surfaceLost(const std::vector<ember::TexturePtr>& textures);
    // Its two halves: the context goes and a new one is made (what the platform does), then the
    // renderer reloads shaders and textures (what the game's renderer init asks for).
    bool loseContext();
    bool restoreGraphics(const std::vector<ember::TexturePtr>& textures);

private:
    DesktopWindow() = default;
    void updateFrameSize();
    void handleMouse(ember::Vec2 mouse, int kind);
    void handleEvent(const SDL_Event& e);
    void waitForNextFrame();

    std::unique_ptr<ember::SdlGlWindow> window_;
    std::shared_ptr<ember::GlRenderer> renderer_;
    int frameW_ = 0, frameH_ = 0;
    bool open_ = true;
    bool shown_ = false;
    unsigned long swapped_ = 0;
    bool fingerDown_ = false;   // a touch began inside the design area and has not ended
    ember::Vec2 lastFinger_;    // its last point inside the design area
    double lastFrameSeconds_ = 0, nextFrameDue_ = 0;
};

// Opens the window, calls startGame once with the frame size in pixels (the first renderer
// init), then runs frames until the window is closed or the game ends. Returns 0, or 1 when no
// window could be opened.
int runDesktopWindow(const DesktopOptions& options, const std::function<void(int frameWidth, int frameHeight)>& startGame);

}  // namespace minehost
