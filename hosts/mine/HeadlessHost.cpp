#include "hosts/mine/HeadlessHost.h"

#include <cmath>
#include <cstdio>

#include "engine/gl/GlView.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/OffscreenSurface.h"
#include "hosts/mine/RendererNatives.h"
#include "settings/Init.h"

namespace minehost {
namespace {
constexpr int kFingerId = 0;
}

HeadlessHost::HeadlessHost(const Options& options) : options_(options) {}

HeadlessHost::~HeadlessHost() {
    if (simClock_) Init::setClock(nullptr);
}

void HeadlessHost::start() {
    surface_ = OffscreenSurface::create(options_.frameWidth, options_.frameHeight);
    installHost(options_);
    if (options_.simClock) {
        simClock_ = true;
        clockStart_ = Init::nowSeconds();
        Init::setClock([this] {
            const double elapsed = static_cast<double>(clockFrames_) / kFramesPerSecond + clockAdded_;
            return clockStart_ + static_cast<int64_t>(std::floor(elapsed));
        });
    }
    // Game time is the script's: every frame is one animation interval.
    ember::GlView::shared().setFixedFrameTime(static_cast<float>(1.0 / kFramesPerSecond));
    natives::init(options_.frameWidth, options_.frameHeight);
    natives::surfaceChanged(options_.frameWidth, options_.frameHeight);
}

void HeadlessHost::runFrame() {
    if (simClock_) ++clockFrames_;
    natives::render();
    if (surface_) surface_->flush();
}

bool HeadlessHost::advanceClock(double seconds) {
    if (!simClock_) return false;
    clockAdded_ += seconds;
    return true;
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
