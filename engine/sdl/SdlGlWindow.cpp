#include "engine/sdl/SdlGlWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace ember {

namespace {
// With no display SDL falls back to drivers that draw where nobody can see; a window there is a
// game that runs forever and says nothing. Only a driver that was asked for by name is taken.
bool onAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

// Whether enough of a window placed there lies on one of the displays for a player to grab it.
bool showsOnADisplay(Vec2 topLeft, int width, int height) {
    constexpr int kGrabbable = 48;  // window units of it, both ways
    const SDL_Rect window{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), width, height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect display{}, both{};
        if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_IntersectRect(&window, &display, &both) &&
            both.w >= kGrabbable && both.h >= kGrabbable)
            return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<SdlGlWindow> SdlGlWindow::create(const WindowSettings& settings) {
    // SDL's EGL path gives the same GLES2 as the headless runs (and works where GLX would not).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logFormat("ember: no window: %s", SDL_GetError());
        return nullptr;
    }
    if (!onAScreen()) {
        logFormat("ember: no window: no display; SDL fell back to its \"%s\" driver, which shows nothing "
                  "(SDL_VIDEODRIVER=%s asks for it)",
                  SDL_GetCurrentVideoDriver(), SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    std::unique_ptr<SdlGlWindow> w(new SdlGlWindow());
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        logFormat("ember: no window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        logFormat("ember: the window has no GLES2 context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);  // vsync where there is one; the loop sleeps as well
    w->askToKeepPicture();
    return w;
}

SdlGlWindow::~SdlGlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlGlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlGlWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlGlWindow::windowPosition(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

bool SdlGlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlGlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logFormat("ember: the window cannot %s full screen: %s", on ? "go" : "leave", SDL_GetError());
}

void SdlGlWindow::place(Vec2 topLeft, int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    if (showsOnADisplay(topLeft, width, height))
        SDL_SetWindowPosition(window_, static_cast<int>(topLeft.x), static_cast<int>(topLeft.y));
    else
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}


void SdlGlWindow::swap(const int* damageRects, int count) {
    if (swapWithDamage_ && damageRects && count > 0) {
        swapWithDamage_(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), damageRects, count);
        return;
    }
    SDL_GL_SwapWindow(window_);
}

int SdlGlWindow::bufferAge() const {
    if (keepsPicture_) return 1;
    EGLint age = 0;
    if (!tellsBufferAge_ || !eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age))
        return 0;
    return age;
}

namespace {
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}
}  // namespace

void SdlGlWindow::findBufferExtensions() {
    tellsBufferAge_ = false;
    swapWithDamage_ = nullptr;
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    tellsBufferAge_ = hasExtension(extensions, "EGL_EXT_buffer_age");
    // Only where SDL's own swap is the plain EGL one (X11): elsewhere it does more around it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    const char* name = hasExtension(extensions, "EGL_KHR_swap_buffers_with_damage")   ? "eglSwapBuffersWithDamageKHR"
                       : hasExtension(extensions, "EGL_EXT_swap_buffers_with_damage") ? "eglSwapBuffersWithDamageEXT"
                                                                                       : nullptr;
    if (name) swapWithDamage_ = reinterpret_cast<SwapWithDamage>(eglGetProcAddress(name));
}

void SdlGlWindow::show() { SDL_ShowWindow(window_); }

// GL objects of the old context are gone afterwards, so the caller has to make textures, buffers
// and programs again. On failure context_ is null, which the destructor accepts.
bool SdlGlWindow::recreateContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logFormat("ember: the window's GLES2 context cannot be made again: %s", SDL_GetError());
        return false;
    }
    // The new context starts without the settings create made, so both are applied again.
    SDL_GL_SetSwapInterval(1);
    askToKeepPicture();
    return true;
}

void SdlGlWindow::setIcon(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return;
    // SDL copies the pixels into the window's icon; the surface only lends them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logFormat("ember: the window keeps no icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, s);
    // Frees only the surface; the pixels stay the caller's.
    SDL_FreeSurface(s);
}

void SdlGlWindow::askToKeepPicture() {
    findBufferExtensions();
    // SDL made the surface through EGL (see create): a surface whose configuration allows it can
    // keep its buffer across swaps, which costs nothing where the buffer is the program's own.
    keepsPicture_ = false;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;
    if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return;
    EGLint behaviour = 0;
    keepsPicture_ = eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

Vec2 windowToFramePixels(Vec2 mouse, int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    // A window without area would mean dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // A 405 by 719 window with an 810 by 1438 frame gives a factor of 2 each way, so the mouse at
    // (100, 50) becomes (200, 100).
    float sx = static_cast<float>(frameWidth) / windowWidth, sy = static_cast<float>(frameHeight) / windowHeight;
    return {mouse.x * sx, mouse.y * sy};
}

}  // namespace ember
