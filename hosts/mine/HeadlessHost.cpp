#include "hosts/mine/HeadlessHost.h"

#include <cstdio>

#include "engine/gl/GlView.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/OffscreenSurface.h"
#include "hosts/mine/RendererNatives.h"

namespace minehost {
namespace {
constexpr int kFingerId = 0;
}

HeadlessHost::HeadlessHost(const Options& options) : options_(options) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::start() {
    surface_ = OffscreenSurface::create(options_.frameWidth, options_.frameHeight);
    installHost(options_);
    // Game time is the script's: every frame is one animation interval.
    ember::GlView::shared().setFixedFrameTime(static_cast<float>(1.0 / kFramesPerSecond));
    natives::init(options_.frameWidth, options_.frameHeight);
    natives::surfaceChanged(options_.frameWidth, options_.frameHeight);
}

void HeadlessHost::runFrame() {
    natives::render();
    if (surface_) surface_->flush();
}

void HeadlessHost::touchDown(ember::Vec2 p) { natives::touchBegin(kFingerId, framePixel(p, options_.frameWidth, options_.frameHeight)); }
void HeadlessHost::touchMove(ember::Vec2 p) { natives::touchMove(kFingerId, framePixel(p, options_.frameWidth, options_.frameHeight)); }
void HeadlessHost::touchUp(ember::Vec2 p) { natives::touchEnd(kFingerId, framePixel(p, options_.frameWidth, options_.frameHeight)); }

bool HeadlessHost::screenshot(const std::string& path) {
    if (!surface_) {
        std::fprintf(stderr, "mine: no GL context, so no screenshot\n");
        return false;
    }
    return surface_->screenshot(path);
}

void HeadlessHost::surfaceLost() {
    if (!surface_) return;
    // The context goes and a new one comes; the game's later renderer init then rebuilds
    // shaders and textures, as on a device.
    if (!surface_->recreate()) std::fprintf(stderr, "mine: no new GL context after the surface was lost\n");
    natives::init(options_.frameWidth, options_.frameHeight);
    natives::surfaceChanged(options_.frameWidth, options_.frameHeight);
}

}  // namespace minehost
