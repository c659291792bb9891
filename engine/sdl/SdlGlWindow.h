// The desktop window: SDL2, resizable and high-DPI aware, with a GLES2 context made through EGL
// (the same GL the headless runs use, so one renderer serves both).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace ember {

struct WindowSettings {
    std::string title = "Minesweeper";
    int width = 405, height = 719;  // window units: half the design area
};

class SdlGlWindow {
public:
    // Null, with one log line, when there is no display or no GLES2 context.
    static std::unique_ptr<SdlGlWindow> create(const WindowSettings& settings);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // The GL frame in pixels (larger than the window size on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    // The window in the units of mouse events.
    void windowSize(int& width, int& height) const;
    // Its top left on the desktop.
    void windowPosition(int& x, int& y) const;
    // Full screen: the whole screen of its display, without a border.
    bool fullscreen() const;
    void setFullscreen(bool on);
    // Resizes the window and puts its top left there; centred instead where it would not show on
    // any display (one unplugged since, a damaged setting).
    void place(Vec2 topLeft, int width, int height);
    // Shows the frame. Given the rectangles it changed (frame pixels from the bottom left, x, y,
    // width, height each), a window whose EGL swaps with damage tells the compositor only them.
    void swap(const int* damageRects = nullptr, int count = 0);
    // The window is made hidden, so that it first appears with a picture in it.
    void show();
    // Throws the GL context away and makes a new one (what a lost surface does to a device).
    bool recreateContext();
    // The icon the desktop shows for the window: RGBA8 pixels, top row first.
    void setIcon(int width, int height, const uint8_t* rgba);
    // Whether the window's buffer keeps its picture across swaps (the surface was made to
    // preserve it), so that a frame may redraw only what changed.
    bool keepsPicture() const { return keepsPicture_; }
    // What the back buffer holds as a frame begins: 1 on a window that keeps its picture, else
    // the age EGL_EXT_buffer_age tells (0 where it tells nothing: draw whole).
    int bufferAge() const;

    SDL_Window* sdlWindow() const { return window_; }

private:
    SdlGlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool keepsPicture_ = false;
    bool tellsBufferAge_ = false;
    using SwapWithDamage = unsigned (*)(void* display, void* surface, const int* rects, int count);
    SwapWithDamage swapWithDamage_ = nullptr;
    void askToKeepPicture();
    void findBufferExtensions();
};

// A mouse position (window units) as a frame pixel position; both count from the top left. They
// differ on high-DPI screens, where the frame has more pixels than the window has units.
Vec2 windowToFramePixels(Vec2 mouse, int windowWidth, int windowHeight, int frameWidth, int frameHeight);

}  // namespace ember
