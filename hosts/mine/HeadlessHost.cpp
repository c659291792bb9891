#include "hosts/mine/HeadlessHost.h"

#include <cmath>
#include <cstdio>

#include "engine/gl/GlView.h"
#include "engine/scene/Director.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/OffscreenSurface.h"
#include "hosts/mine/RendererNatives.h"
#include "settings/Init.h"

namespace minehost {

HeadlessHost::HeadlessHost(const Options& options) : options_(options) {}

HeadlessHost::~HeadlessHost() {
    if (simClock_) Init::setClock(nullptr);
    if (frameStats_) std::fclose(frameStats_);
}

void HeadlessHost::start() {
    surface_ = OffscreenSurface::create(options_.frameWidth, options_.frameHeight, options_.buffers);
    if (!options_.frameStats.empty()) {
        frameStats_ = std::fopen(options_.frameStats.c_str(), "a");
        if (!frameStats_) std::fprintf(stderr, "mine: cannot write the frame stats to %s\n", options_.frameStats.c_str());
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
    // Game time is the script's: every frame is one animation interval.
    ember::GlView::shared().setFixedFrameTime(static_cast<float>(1.0 / kFramesPerSecond));
    initSurface();
}

void HeadlessHost::runFrame() {
    if (simClock_) ++clockFrames_;
    ++framesRun_;
    // As a swap chain's host does: the buffer's age before the frame, the swap only after a new
    // picture (a still screen swaps nothing, so no buffer ages).
    const bool drawn = surface_ && !options_.noDraw;
    const int age = drawn ? surface_->bufferAge() : 0;
    if (drawn && age != toldAge_) {
        natives::setBufferAge(age);
        toldAge_ = age;
    }
    if (natives::render() && drawn) {
        if (frameStats_) writeFrameStats(age);
        surface_->present();
        if (!firstPictureShown_) returnLargeBlocksWhenFreed();
        firstPictureShown_ = true;
    }
}

void HeadlessHost::writeFrameStats(int age) {
    // The pixels the frame redrew (what its buffer's age made it draw) beside what it changed
    // (the damage a compositor is told).
    const ember::GlRenderer* gl = ember::GlView::shared().renderer();
    const long long redrawn = gl ? static_cast<long long>(gl->lastRedrawnRegion().area()) : -1;
    const auto damage = natives::frameDamage();
    std::fprintf(frameStats_, "%lld %d %lld %lld %lld\n", static_cast<long long>(framesRun_), age, redrawn,
                 damage ? static_cast<long long>(damage->area()) : -1LL,
                 static_cast<long long>(options_.frameWidth) * options_.frameHeight);
    std::fflush(frameStats_);
}

bool HeadlessHost::advanceClock(double seconds) {
    if (!simClock_) return false;
    clockAdded_ += seconds;
    return true;
}

void HeadlessHost::touchDown(ember::Vec2 p) { beginTouch(framePixel(p, options_.frameWidth, options_.frameHeight)); }
void HeadlessHost::touchMove(ember::Vec2 p) { natives::touchMove(finger_, framePixel(p, options_.frameWidth, options_.frameHeight)); }
void HeadlessHost::altTap(ember::Vec2 p) { natives::altTap(framePixel(p, options_.frameWidth, options_.frameHeight)); }
void HeadlessHost::touchUp(ember::Vec2 p) { natives::touchEnd(finger_, framePixel(p, options_.frameWidth, options_.frameHeight)); }

void HeadlessHost::scrollWheel(ember::Vec2 p, ember::Vec2 delta) {
    natives::scrollWheel(framePixel(p, options_.frameWidth, options_.frameHeight),
                         framePixelDelta(delta, options_.frameWidth, options_.frameHeight));
}

namespace {
// Draws nothing, but the GL renderer hears of every screen change, so that its images live as
// they would in a run that draws (the pictures a screenshot draws then sample them alike).
class ScreenChangesOnly final : public ember::Renderer {
public:
    explicit ScreenChangesOnly(ember::GlRenderer* gl) : gl_(gl) {}
    void beginFrame(const ember::Color4F&) override {}
    void drawQuads(const ember::Texture*, const ember::Quad*, size_t, ember::Blend) override {}
    void pushClip(const ember::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    void screenChangeBegins() override { gl_->screenChangeBegins(); }
    void screenChangeEnded() override { gl_->screenChangeEnded(); }

private:
    ember::GlRenderer* gl_;
};
}  // namespace

void HeadlessHost::drawing(bool on) {
    // The library keeps its GL renderer; without drawing the director holds one that draws
    // nothing, and borrows the GL one (not owning it) for a screenshot's frame.
    ember::GlRenderer* gl = ember::GlView::shared().renderer();
    std::shared_ptr<ember::Renderer> renderer;
    if (gl && on) renderer = std::shared_ptr<ember::Renderer>(std::shared_ptr<void>(), gl);
    else if (gl) renderer = std::make_shared<ScreenChangesOnly>(gl);
    ember::Director::shared().setRenderer(renderer);
}

void HeadlessHost::initSurface() {
    // A new surface: its buffers hold nothing yet (told again before the next frame).
    toldAge_ = -1;
    natives::init(options_.frameWidth, options_.frameHeight);
    natives::surfaceChanged(options_.frameWidth, options_.frameHeight);
    if (options_.noDraw) drawing(false);
}

bool HeadlessHost::screenshot(const std::string& path) {
    if (!surface_) {
        std::fprintf(stderr, "mine: no GL context, so no screenshot\n");
        return false;
    }
    if (options_.noDraw) {
        // The scene as it stands now, drawn once for this picture (whole: no buffer age is told).
        drawing(true);
        ember::Director::shared().drawScene();
        drawing(false);
        surface_->present();
    }
    return surface_->screenshot(path);
}

void HeadlessHost::surfaceLost() {
    if (!surface_) return;
    // The context goes and a new one comes; the game's later renderer init then rebuilds
    // shaders and textures, as on a device.
    if (!surface_->recreate()) std::fprintf(stderr, "mine: no new GL context after the surface was lost\n");
    initSurface();
}

}  // namespace minehost
