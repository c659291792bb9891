#include "hosts/mine/HeadlessHost.h"

#include <cmath>
#include <cstdio>

#include "engine/app/GraphicsReload.h"
#include "engine/gl/HeadlessGl.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "hosts/mine/HostWiring.h"
#include "platform/RendererInit.h"
#include "settings/Init.h"

namespace minehost {
namespace {
constexpr int kFingerId = 0;
}

HeadlessHost::HeadlessHost(const Options& options) : options_(options) {}

HeadlessHost::~HeadlessHost() {
    if (simClock_) Init::setClock(nullptr);
    if (presentHook_) ember::Director::shared().removeFrameHook(*presentHook_);
    ember::setGraphicsReloadHandler(nullptr);
    ember::Director::shared().setRenderer(nullptr);
}

void HeadlessHost::start() {
    auto& director = ember::Director::shared();
    gl_ = ember::HeadlessGl::create(options_.frameWidth, options_.frameHeight);
    if (gl_) {
        // The director shares the renderer that this host owns; without drawing it keeps the
        // renderer that draws nothing, and the GL one only draws the frames of screenshots.
        if (!options_.noDraw) director.setRenderer(glRenderer());
        // With no swap to end a frame, the last frame's drawing is handed to the driver when the
        // next begins.
        if (!options_.noDraw) presentHook_ = director.addFrameHook([this] { gl_->present(); });
        // What the game's later renderer init rebuilds after a lost surface.
        ember::setGraphicsReloadHandler([this] { gl_->restoreGraphics(ember::TextureCache::shared().allTextures()); });
    }
    installHost(options_);
    if (options_.simClock) {
        simClock_ = true;
        clockStart_ = Init::nowSeconds();
        Init::setClock([this] {
            const double elapsed = static_cast<double>(clockFrames_) / kFramesPerSecond + clockAdded_;
            return clockStart_ + static_cast<int64_t>(std::floor(elapsed));
        });
    }
    mine::rendererInit(options_.frameWidth, options_.frameHeight);
}

void HeadlessHost::runFrame() {
    if (simClock_) ++clockFrames_;
    ember::Director::shared().mainLoop(1.0f / kFramesPerSecond);
}

bool HeadlessHost::advanceClock(double seconds) {
    if (!simClock_) return false;
    clockAdded_ += seconds;
    return true;
}

void HeadlessHost::touchDown(ember::Vec2 p) { ember::Director::shared().touchesBegan(kFingerId, p); }
void HeadlessHost::touchMove(ember::Vec2 p) { ember::Director::shared().touchesMoved(kFingerId, p); }
void HeadlessHost::touchUp(ember::Vec2 p) { ember::Director::shared().touchesEnded(kFingerId, p); }

std::shared_ptr<ember::Renderer> HeadlessHost::glRenderer() {
    return std::shared_ptr<ember::Renderer>(&gl_->renderer(), [](ember::Renderer*) {});
}

bool HeadlessHost::screenshot(const std::string& path) {
    if (!gl_) {
        std::fprintf(stderr, "mine: no GL context, so no screenshot\n");
        return false;
    }
    if (options_.noDraw) {
        // The scene as it stands now, drawn once for this picture.
        auto& director = ember::Director::shared();
        director.setRenderer(glRenderer());
        director.drawScene();
        director.setRenderer(nullptr);
    }
    return gl_->screenshot(path);
}

void HeadlessHost::surfaceLost() {
    if (!gl_) return;
    // The context goes and a new one comes; the game's later renderer init then rebuilds
    // shaders and textures, as on a device.
    if (!gl_->loseContext()) std::fprintf(stderr, "mine: no new GL context after the surface was lost\n");
    mine::rendererInit(options_.frameWidth, options_.frameHeight);
}

}  // namespace minehost
