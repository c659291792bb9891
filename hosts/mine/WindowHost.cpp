#include "hosts/mine/WindowHost.h"

#include <cstdio>

#include "engine/app/GraphicsReload.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/render/TextureCache.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/desktop/DesktopWindow.h"
#include "platform/RendererInit.h"

namespace minehost {

WindowHost::WindowHost(const Options& options) : options_(options) {}

WindowHost::~WindowHost() {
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
    // Real sound in a window; with no audio device this is silent and says so once.
    ember::AudioEngine::shared().setBackend(ember::SdlMixerAudio::create());
    mine::rendererInit(window_->frameWidth(), window_->frameHeight());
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
