#include "hosts/mine/desktop/DesktopWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/base/Log.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/ImageFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"
#include "engine/sdl/SdlGlWindow.h"
#include "hosts/mine/desktop/KeyMap.h"

namespace minehost {

namespace {

enum MouseKind { kPress, kMotion, kRelease };

// The button of an SDL button event, or 0 for one the game does not use.
unsigned buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButtons::kLeft;
    case SDL_BUTTON_RIGHT: return MouseButtons::kRight;
    case SDL_BUTTON_MIDDLE: return MouseButtons::kMiddle;
    default: return 0;
    }
}

constexpr Uint32 kButtonMasks = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK;

// The pace of the window's frames: the game's animation interval.
constexpr double kFrameInterval = 1.0 / 60;
// One notch of the wheel scrolls this part of the window's height (about one and a third panels
// at any window size).
constexpr float kWheelNotchOfHeight = 1.f / 12;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopOptions& options, SurfaceClient& client) {
    ember::WindowSettings settings;
    settings.title = options.title;
    settings.width = options.width;
    settings.height = options.height;
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = ember::SdlGlWindow::create(settings);
    if (!w->window_) return nullptr;
    w->client_ = &client;
    w->buttons_ = std::make_unique<MouseButtons>(client);
    w->iconFile_ = options.iconFile;
    w->window_->drawableSize(w->frameW_, w->frameH_);
    w->nextFrameDue_ = nowSeconds();
    w->noteWindowed();
    return w;
}

void DesktopWindow::place(const WindowPlacement& p) {
    window_->place({static_cast<float>(p.x), static_cast<float>(p.y)}, p.width, p.height);
    noteWindowed();
    if (p.fullscreen) window_->setFullscreen(true);
    window_->drawableSize(frameW_, frameH_);
}

void DesktopWindow::noteWindowed() {
    if (window_->fullscreen()) return;
    window_->windowPosition(windowed_.x, windowed_.y);
    window_->windowSize(windowed_.width, windowed_.height);
}

void DesktopWindow::toggleFullscreen() {
    if (!window_->fullscreen()) {
        window_->setFullscreen(true);
        return;
    }
    // Back where it stood with the size it had: not every desktop gives a window that leaves full
    // screen its old size again.
    const WindowPlacement before = windowed_;
    window_->setFullscreen(false);
    window_->place({static_cast<float>(before.x), static_cast<float>(before.y)}, before.width, before.height);
    windowed_ = before;
}

WindowPlacement DesktopWindow::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = window_->fullscreen();
    return p;
}

std::string DesktopWindow::title() const { return SDL_GetWindowTitle(window_->sdlWindow()); }

DesktopWindow::~DesktopWindow() { window_.reset(); }

void DesktopWindow::showIcon() {
    if (iconFile_.empty()) return;
    const std::string file = std::move(iconFile_);
    iconFile_.clear();
    std::string why;
    auto bytes = ember::FileUtils::shared().readFile(file);
    auto icon = bytes ? ember::decodePng(*bytes, &why) : std::nullopt;
    if (icon)
        window_->setIcon(icon->width, icon->height, icon->rgba.data());
    else
        ember::logFormat("mine: the window has no icon: %s %s", file.c_str(), bytes ? why.c_str() : "cannot be read");
}

void DesktopWindow::start() {
    client_->setBufferAge(window_->keepsPicture() ? 1 : 0);
    client_->surfaceCreated(frameW_, frameH_);
    client_->surfaceChanged(frameW_, frameH_);
}

SDL_Window* DesktopWindow::sdlWindow() const { return window_->sdlWindow(); }

void DesktopWindow::updateFrameSize() {
    window_->drawableSize(frameW_, frameH_);
    client_->surfaceChanged(frameW_, frameH_);
}

void DesktopWindow::handleMouse(ember::Vec2 mouse, int kind, unsigned button) {
    int ww = 0, wh = 0;
    window_->windowSize(ww, wh);
    const ember::Vec2 px = ember::windowToFramePixels(mouse, ww, wh, frameW_, frameH_);
    const auto which = static_cast<MouseButtons::Button>(button);
    switch (kind) {
    case kPress:
        if (button) buttons_->press(which, px);
        break;
    case kMotion:
        buttons_->move(px);
        break;
    case kRelease:
        if (button) buttons_->release(which, px);
        break;
    }
}

void DesktopWindow::cancelMouse() { buttons_->cancel(); }

void DesktopWindow::handleWheel(ember::Vec2 mouse, float x, float y) {
    if (x == 0 && y == 0) return;
    int ww = 0, wh = 0;
    window_->windowSize(ww, wh);
    const ember::Vec2 px = ember::windowToFramePixels(mouse, ww, wh, frameW_, frameH_);
    // Turning the wheel away (y > 0) shows what lies above, as a finger moving down would; a
    // wheel to the right shows what lies right, as a finger moving left would.
    const float notch = static_cast<float>(frameH_) * kWheelNotchOfHeight;
    client_->scrollWheel(px, {-x * notch, y * notch});
}

bool DesktopWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Anything but the pointer passing over the window may have reached the game.
        if (e.type != SDL_MOUSEMOTION || (e.motion.state & kButtonMasks)) eventSinceFrame_ = true;
        switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                updateFrameSize();
                noteWindowed();
                mustDraw_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                noteWindowed();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                mustDraw_ = true;  // what the window showed may be gone
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A press dragged out of the window (or the window taken away under it) is no
                // tap: its release may come far away or never reach us at all.
                cancelMouse();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                cancelMouse();
                client_->pause();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                mustDraw_ = true;
                client_->resume();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouse({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                        e.type == SDL_MOUSEBUTTONDOWN ? kPress : kRelease, buttonOf(e.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & kButtonMasks)
                handleMouse({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, kMotion, 0);
            break;
        case SDL_MOUSEWHEEL: {
            float x = e.wheel.preciseX, y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            // With Shift held a plain wheel scrolls sideways, as desktop programs do.
            if ((SDL_GetModState() & KMOD_SHIFT) && x == 0) {
                x = -y;
                y = 0;
            }
            handleWheel({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)}, x, y);
            break;
        }
        case SDL_KEYDOWN:
            // A held key repeats; the back key is one press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                client_->keyBack();
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_F11)
                toggleFullscreen();
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_m && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
                client_->toggleMusic();
            else if (auto key = gameKeyOf(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0))
                client_->keyDown(*key);
            break;
        default:
            break;
        }
    }
    return open_;
}

void DesktopWindow::runFrame() {
    presentFrame();
    // Sleep until the next frame is due.
    const double after = nowSeconds();
    if (nextFrameDue_ > after) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameDue_ - after));
}

bool DesktopWindow::runWhenDue(double maxWaitSeconds) {
    const double now = nowSeconds();
    // Asked every turn: something outside a frame (an event, a host call) may have made a frame
    // due sooner. Frames keep the pace of the animation interval.
    const int ms = client_->nextFrameIn();
    const double dueAt = ms < 0 ? HUGE_VAL : std::max(nextFrameDue_, now + ms / 1000.0);
    const double frameAt = mustDraw_ || eventSinceFrame_ ? std::min(dueAt, nextFrameDue_) : dueAt;
    if (frameAt <= now) {
        presentFrame();
        return open_;
    }
    const double until = std::min(frameAt, now + std::max(0.0, maxWaitSeconds));
    // The event stays queued for pollEvents; a wait that ends without one is the due time.
    const double left = until - now;
    if (left > 0) SDL_WaitEventTimeout(nullptr, std::isinf(left) ? -1 : static_cast<int>(std::ceil(left * 1000)));
    return pollEvents();
}

void DesktopWindow::presentFrame() {
    eventSinceFrame_ = false;
    // Only a new picture is shown: a still screen swaps nothing.
    if (mustDraw_) client_->setDrawEveryFrame(true);
    client_->setBufferAge(window_->bufferAge());  // the same age again is no news
    const bool drew = client_->drawFrame();
    if (mustDraw_) client_->setDrawEveryFrame(false);
    mustDraw_ = false;
    ++framesRun_;
    if (drew) ++framesDrawn_;
    if (!shown_) {
        // The window was made hidden and appears now, its first picture swapped in right after;
        // the picture is finished first, so that the swap is only the copy.
        if (drew) glFinish();
        window_->show();
        shown_ = true;
    }
    if (drew) {
        int damage[4 * 4];
        const int count = client_->frameDamage(damage, 4);
        window_->swap(damage, count);
        ++framesSwapped_;
    }

    // The next frame is due a frame later; after a long stall (or a rest) counting starts afresh
    // rather than racing to catch up.
    nextFrameDue_ += kFrameInterval;
    const double after = nowSeconds();
    if (nextFrameDue_ < after - kFrameInterval) nextFrameDue_ = after;
}

std::vector<uint8_t> DesktopWindow::drawAndRead() {
    // The back buffer holds nothing reliable after a swap: a frame is drawn to be read, changed
    // or not.
    client_->setDrawEveryFrame(true);
    client_->drawFrame();
    client_->setDrawEveryFrame(false);
    auto pixels = ember::readPixelsTopDown(0, frameW_, frameH_);
    window_->swap();
    ++framesSwapped_;
    return pixels;
}

bool DesktopWindow::screenshot(const std::string& path) {
    return ember::writeImage(path, frameW_, frameH_, drawAndRead(), ember::imageFormatForName(path));
}

bool DesktopWindow::loseSurface() {
    if (!window_->recreateContext()) return false;
    client_->setBufferAge(window_->keepsPicture() ? 1 : 0);
    client_->surfaceCreated(frameW_, frameH_);
    client_->surfaceChanged(frameW_, frameH_);
    return true;
}

}  // namespace minehost
