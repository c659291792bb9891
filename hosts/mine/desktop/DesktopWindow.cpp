#include "hosts/mine/desktop/DesktopWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/ImageFile.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlGlWindow.h"

namespace minehost {

namespace {

constexpr int kFingerId = 0;
// A longer gap (a debugger stop, a dragged window) is not played as game time all at once.
constexpr double kMaxFrameSeconds = 0.25;
// With nothing scheduled the window sleeps until input comes, waking this often (milliseconds)
// for what arrives from outside the event queue (HTTP answers delivered by frame hooks).
constexpr int kIdleWaitMs = 100;

enum MouseKind { kPress, kMotion, kRelease };

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<ember::Vec2> mouseToDesign(ember::Vec2 mouse, int windowWidth, int windowHeight, int frameWidth,
                                         int frameHeight, const ember::Director& director) {
    ember::Vec2 pixel = ember::windowToFramePixels(mouse, windowWidth, windowHeight, frameWidth, frameHeight);
    return director.frameToDesign(pixel);
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopOptions& options) {
    ember::WindowSettings settings;
    settings.title = options.title;
    settings.width = options.width;
    settings.height = options.height;
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = ember::SdlGlWindow::create(settings);
    if (!w->window_) return nullptr;
    auto& director = ember::Director::shared();
    w->renderer_ = std::make_shared<ember::GlRenderer>(director.getDesignResolutionSize());
    if (!w->renderer_->isReady()) return nullptr;
    w->updateFrameSize();
    ember::GlRenderer::setCurrent(w->renderer_.get());
    director.setRenderer(w->renderer_);
    w->lastFrameSeconds_ = w->nextFrameDue_ = nowSeconds();
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The renderer's GL objects go before the context that holds them.
    if (renderer_) {
        ember::Director::shared().setRenderer(nullptr);
        if (ember::GlRenderer::current() == renderer_.get()) ember::GlRenderer::setCurrent(nullptr);
        renderer_.reset();
    }
    window_.reset();
}

SDL_Window* DesktopWindow::sdlWindow() const { return window_->sdlWindow(); }

void DesktopWindow::updateFrameSize() {
    window_->drawableSize(frameW_, frameH_);
    auto& director = ember::Director::shared();
    // The game may have set its design size since the renderer was made.
    renderer_->setDesignSize(director.getDesignResolutionSize());
    renderer_->setFrame(frameW_, frameH_, 0);
    director.setFrameSize({static_cast<float>(frameW_), static_cast<float>(frameH_)});
}

void DesktopWindow::handleMouse(ember::Vec2 mouse, int kind) {
    int ww = 0, wh = 0;
    window_->windowSize(ww, wh);
    std::optional<ember::Vec2> p = mouseToDesign(mouse, ww, wh, frameW_, frameH_, ember::Director::shared());
    switch (kind) {
    case kPress:
        if (p && !fingerDown_) touchDown(*p);  // a press in the bars reaches nothing
        break;
    case kMotion:
        if (p && fingerDown_) touchMove(*p);
        break;
    case kRelease:
        // A finger that slid into the bars still lifts, where it last was inside.
        if (fingerDown_) touchUp(p ? *p : lastFinger_);
        break;
    }
}

bool DesktopWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    return open_ && !ember::Director::shared().isEnded();
}

void DesktopWindow::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        open_ = false;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateFrameSize();
            ember::Director::shared().requestFrame();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
            // Uncovered or shown again: what the window showed may be gone.
            ember::Director::shared().requestFrame();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            if (auto* app = ember::Application::shared()) app->applicationDidEnterBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            ember::Director::shared().requestFrame();
            if (auto* app = ember::Application::shared()) app->applicationWillEnterForeground();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            handleMouse({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, kPress);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK)
            handleMouse({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, kMotion);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            handleMouse({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, kRelease);
        break;
    default:
        break;
    }
}

void DesktopWindow::runFrame() {
    auto& director = ember::Director::shared();
    double now = nowSeconds();
    float dt = static_cast<float>(std::clamp(now - lastFrameSeconds_, 0.0, kMaxFrameSeconds));
    lastFrameSeconds_ = now;
    ember::Size design = director.getDesignResolutionSize();
    if (!(design == renderer_->designSize())) renderer_->setDesignSize(design);
    // Only a frame that drew something is presented: a still screen swaps nothing.
    bool drew = director.mainLoop(dt);
    if (!shown_) {
        // The window was made hidden and appears now, its first picture swapped in right after;
        // the picture is finished first, so that the swap is only the copy.
        if (drew) glFinish();
        window_->show();
        shown_ = true;
    }
    if (drew) {
        window_->swap();
        ++swapped_;
    }
    waitForNextFrame();
}

void DesktopWindow::waitForNextFrame() {
    auto& director = ember::Director::shared();
    if (!director.hasWork()) {
        // Nothing would tick: sleep until the player does something (the frame then runs at
        // once) and count frames afresh from there.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, kIdleWaitMs)) handleEvent(e);
        nextFrameDue_ = nowSeconds();
        return;
    }
    // Sleep until the next frame is due; after a long stall start counting afresh rather than
    // racing to catch up.
    double interval = director.getAnimationInterval() > 0 ? director.getAnimationInterval() : 1.0 / 60;
    nextFrameDue_ += interval;
    double after = nowSeconds();
    if (nextFrameDue_ < after - interval) nextFrameDue_ = after;
    if (nextFrameDue_ > after) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameDue_ - after));
}

void DesktopWindow::touchDown(ember::Vec2 p) {
    fingerDown_ = true;
    lastFinger_ = p;
    ember::Director::shared().touchesBegan(kFingerId, p);
}

void DesktopWindow::touchMove(ember::Vec2 p) {
    lastFinger_ = p;
    ember::Director::shared().touchesMoved(kFingerId, p);
}

void DesktopWindow::touchUp(ember::Vec2 p) {
    fingerDown_ = false;
    ember::Director::shared().touchesEnded(kFingerId, p);
}

bool DesktopWindow::screenshot(const std::string& path) {
    // The back buffer holds nothing reliable after a swap: draw the scene once more to read it.
    ember::Director::shared().drawScene();
    return ember::writeImage(path, frameW_, frameH_, renderer_->readPixels(), ember::imageFormatForName(path));
}

bool DesktopWindow::surfaceLost(const std::vector<ember::TexturePtr>& textures) {
    return loseContext() && restoreGraphics(textures);
}

bool DesktopWindow::loseContext() {
    renderer_->contextLost();
    return window_->recreateContext();
}

bool DesktopWindow::restoreGraphics(const std::vector<ember::TexturePtr>& textures) {
    if (!renderer_->contextRestored()) return false;
    updateFrameSize();
    renderer_->reloadTextures(textures);
    return true;
}

int runDesktopWindow(const DesktopOptions& options, const std::function<void(int, int)>& startGame) {
    auto window = DesktopWindow::open(options);
    if (!window) {
        ember::logLine("mine: no window can be opened here (no display?); try --headless");
        return 1;
    }
    if (startGame) startGame(window->frameWidth(), window->frameHeight());
    while (window->pollEvents()) window->runFrame();
    return 0;
}

}  // namespace minehost
