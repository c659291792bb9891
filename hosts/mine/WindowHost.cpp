#include "hosts/mine/WindowHost.h"

#include <chrono>
#include <cstdio>

#include "engine/app/GraphicsReload.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/desktop/DesktopWindow.h"
#include "platform/RendererInit.h"

namespace minehost {

WindowHost::WindowHost(const Options& options) : options_(options) {}

namespace {
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

WindowHost::~WindowHost() {
    if (frameStats_) std::fclose(frameStats_);
    ember::setGraphicsReloadHandler(nullptr);
    // The mixer closes before the window takes SDL down.
    ember::AudioEngine::shared().setBackend(nullptr);
}

bool WindowHost::start() {
    DesktopOptions desktop;
    if (options_.frameGiven) {
        desktop.width = options_.frameWidth;
        desktop.height = options_.frameHeight;
    }
    window_ = DesktopWindow::open(desktop);
    if (!window_) return false;
    installHost(options_);
    // What the game's later renderer init rebuilds after a lost surface.
    ember::setGraphicsReloadHandler([this] { window_->restoreGraphics(ember::TextureCache::shared().allTextures()); });
    mine::rendererInit(window_->frameWidth(), window_->frameHeight());
    if (!options_.frameStats.empty()) {
        frameStats_ = std::fopen(options_.frameStats.c_str(), "a");
        if (!frameStats_) std::fprintf(stderr, "mine: cannot write the frame stats to %s\n", options_.frameStats.c_str());
        statsStart_ = statsDue_ = nowSeconds();
    }
    return true;
}

int WindowHost::run(const std::vector<ScriptCommand>& commands) {
    bool quit = false;
    for (const auto& c : commands) quit |= c.kind == ScriptCommand::Kind::Quit;
    int status = runScript(commands, *this);
    if (status != 0 || quit || ended()) return status;
    while (open_) runFrame();
    // The window closes with the host; say why when it was the game that ended.
    if (ended()) std::fprintf(stderr, "%s\n", kEndedLine);
    return 0;
}

void WindowHost::runFrame() {
    if (!open_) return;
    open_ = window_->pollEvents();
    if (open_) window_->runFrame();
    if (!soundOpen_) {
        // Real sound in a window, opened once the first picture is on screen (opening the
        // device can take a tenth of a second); the game's music so far carries over. With no
        // audio device this is silent and says so once.
        soundOpen_ = true;
        ember::AudioEngine::shared().setBackend(ember::SdlMixerAudio::create());
    }
    if (frameStats_) writeFrameStats();
}

void WindowHost::writeFrameStats() {
    // One line a second: seconds since start, frames the game ran, pictures drawn and swapped
    // (totals, so a reader takes differences over the stretch it wants).
    double now = nowSeconds();
    if (now < statsDue_) return;
    statsDue_ = now + 1;
    const auto& d = ember::Director::shared();
    std::fprintf(frameStats_, "%.3f %lu %lu %lu\n", now - statsStart_, d.getTotalFrames(), d.getDrawnFrames(),
                 window_->swappedFrames());
    std::fflush(frameStats_);
}

void WindowHost::touchDown(ember::Vec2 p) { window_->touchDown(p); }
void WindowHost::touchMove(ember::Vec2 p) { window_->touchMove(p); }
void WindowHost::touchUp(ember::Vec2 p) { window_->touchUp(p); }
bool WindowHost::screenshot(const std::string& path) { return window_->screenshot(path); }

void WindowHost::surfaceLost() {
    window_->loseContext();
    mine::rendererInit(window_->frameWidth(), window_->frameHeight());
}

}  // namespace minehost
