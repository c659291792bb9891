// The busiest play screen drawn headless: background, top bar, two bitmap-font labels, a 30x16
// board of opened panels (front panel plus its number) in a clipped 810x900 scroll view, the
// clear banner and three firework particle systems. One iteration = one frame: particle updates
// plus the whole scene submitted and handed to GL. The GPU's (llvmpipe's) rasterising is waited
// for outside the timing, so the time is what the game thread spends.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/gl/HeadlessGl.h"
#include "engine/gl/ImageFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace ember;

// The panels cover 30 * 90 = 2700 by 16 * 90 = 1440 units, well over the 810 x 900 view, so most
// of the board lies outside the clip.
constexpr int kCols = 30, kRows = 16, kPanel = 90;

// Makes an opaque grey image in memory: every byte gets the shade, then each fourth byte from
// index 3, the alpha, becomes 255. The cast makes the size product run in size_t.
TexturePtr image(const std::string& name, int w, int h, uint8_t shade) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w) * h * 4, shade);
    for (size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = 255;
    return t;
}

// A digits font on a 128x128 page, written where the file search path finds it.
std::string writeFont(const std::filesystem::path& dir) {
    auto page = image("digits.png", 128, 128, 255);
    writeImage((dir / "digits.png").string(), 128, 128, page->rgba, ImageFormat::Png);
    std::ofstream fnt(dir / "digits.fnt");
    fnt << "info face=\"digits\" size=24\ncommon lineHeight=24 base=20 scaleW=128 scaleH=128 pages=1\n"
           "page id=0 file=\"digits.png\"\nchars count=10\n";
    // Ids start at 48, the character code of '0'. Glyph d sits at x = d * 12, so '9' covers 108 to
    // 119 and stays inside the 128-wide page.
    for (int d = 0; d < 10; ++d)
        fnt << "char id=" << 48 + d << " x=" << d * 12 << " y=0 width=12 height=24 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    return "digits.fnt";
}

// A particle lives 1.2 to 1.8 seconds (1.5 plus or minus 0.3). The angle variance of 180 spreads
// the burst in every direction, and the end colour's zero alpha fades each particle out.
ParticleConfig fireworkConfig() {
    ParticleConfig c;
    c.maxParticles = 250;
    c.life = 1.5f;
    c.lifeVar = 0.3f;
    c.speed = 200;
    c.speedVar = 60;
    c.angleVar = 180;
    c.gravity = {0, -150};
    c.startSize = 24;
    c.startSizeVar = 8;
    c.endSize = 4;
    c.startColor = {1, 0.6f, 0.2f, 1};
    c.endColor = {1, 0.1f, 0.1f, 0};
    c.blend = Blend::Additive;
    return c;
}

// Builds the screen once and then replays frames of it. The particle systems are held twice, by
// the scene for drawing and by the vector so that frame() can update them directly.
struct BusiestScreen {
    ScenePtr scene;
    std::vector<ParticleSystemPtr> fireworks;

    explicit BusiestScreen(const std::string& font) {
        // Seeded before the board draws its random numbers, so both benches and both atlas
        // settings get the same panels.
        seedRandom(3);
        scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(image("bg02.png", 810, 1438, 60)), 0);
        const char* bar[] = {"pause.png", "hint.png", "icon_bomb.png", "icon_timer.png", "flag_off.png"};
        // The icons stand at x = 80, 230, 380, 530 and 680, each with a texture of its own.
        for (int i = 0; i < 5; ++i) {
            auto s = Sprite::createWithTexture(image(bar[i], 96, 96, static_cast<uint8_t>(100 + i * 20)));
            s->setPosition(80.f + i * 150, 1360);
            scene->addChild(s, 1);
        }
        for (float x : {200.f, 600.f}) {
            auto l = Label::createWithBMFont("0123", font);
            l->setPosition(x, 1280);
            scene->addChild(l, 1);
        }

        // All 480 panels share this one texture, and the numbers share eight more, with shades
        // from 25 to 200.
        auto front = image("front_panel.png", kPanel, kPanel, 220);
        std::vector<TexturePtr> numbers;
        for (int n = 1; n <= 8; ++n) numbers.push_back(image(std::to_string(n) + ".png", 60, 60, static_cast<uint8_t>(n * 25)));
        auto container = Node::create();
        // 2880 x 1620: the panels plus a margin of 90 on each side.
        container->setContentSize(Size(kCols * kPanel + 180, kRows * kPanel + 180));
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                auto panel = Sprite::createWithTexture(front);
                // 135 is the 90 margin plus half a panel. The last column's centre is 135 + 29 *
                // 90 = 2745, which leaves 90 to the right edge.
                panel->setPosition(135.f + col * kPanel, 135.f + row * kPanel);
                int n = static_cast<int>(randomU32() % 9);  // 0: no number
                if (n > 0) {
                    auto number = Sprite::createWithTexture(numbers[static_cast<size_t>(n - 1)]);
                    // A child's position is relative to its panel, so half a panel in each
                    // direction centres the number.
                    number->setPosition(kPanel / 2.f, kPanel / 2.f);
                    panel->addChild(number);
                }
                container->addChild(panel, 3);
            }
        auto view = ScrollView::create(Size(810, 900), container);
        view->setPosition(0, 250);
        scene->addChild(view, 1);

        auto banner = Sprite::createWithTexture(image("sorvik_stageclear.png", 600, 200, 250));
        banner->setPosition(405, 820);
        scene->addChild(banner, 5);
        auto share = Sprite::createWithTexture(image("twitter120.png", 120, 120, 180));
        share->setPosition(700, 150);
        scene->addChild(share, 5);
        auto fireTexture = image("fire.png", 32, 32, 255);
        for (int i = 0; i < 3; ++i) {
            auto p = ParticleSystem::createWithConfig(fireworkConfig());
            p->setTexture(fireTexture);
            p->setPositionType(ParticlePositionType::Grouped);
            p->setPosition(250.f + i * 150, 900);
            // 120 steps make 2 simulated seconds, longer than the longest particle life of 1.8, so
            // timing doesn't begin on an emitter that is still filling up.
            for (int warm = 0; warm < 120; ++warm) p->update(1.f / 60);  // a full burst
            scene->addChild(p, 40);
            fireworks.push_back(p);
        }
    }

    // No director runs here, so the particles are stepped by hand before drawing. The step is
    // fixed at 1/60, which keeps the work per frame independent of the machine's speed.
    void frame(Renderer& r) {
        for (auto& p : fireworks) p->update(1.f / 60);
        r.beginFrame({0, 0, 0, 1});
        scene->visit(r, Affine::identity());
        r.endFrame();
    }
};

// Adds the directory to the search path so that the label finds the font by its bare name; call it
// before building a BusiestScreen.
std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("gl_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    FileUtils::shared().addSearchPath(dir.string() + "/");
    return dir;
}

void BM_BusiestPlayScreenFrame_Gl(benchmark::State& state) {
    setLogEcho(false);
    // Declared ahead of the screen, so it is destroyed after it and the GL context outlives the
    // scene's textures.
    auto gl = HeadlessGl::create(810, 1438);
    if (!gl) {
        state.SkipWithError("EGL surfaceless is not available");
        return;
    }
    GlRenderer& r = gl->renderer();
    // Set before the warm-up frames, so that their uploads already follow the mode being measured.
    r.setAtlasEnabled(state.range(0) != 0);
    auto dir = benchDir();
    BusiestScreen screen(writeFont(dir));
    for (int warm = 0; warm < 3; ++warm) screen.frame(r);  // uploads, buffer growth
    // Finishes the warm-up's GPU work so that none of it runs into the first timed frame.
    glFinish();
    for (auto _ : state) {
        screen.frame(r);
        state.PauseTiming();
        // Waiting after every frame also keeps unfinished GPU work from piling up and stalling a
        // later timed frame.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls_per_frame"] = r.drawCallsLastFrame();
    state.SetLabel(state.range(0) ? "atlas" : "one texture per image");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BusiestPlayScreenFrame_Gl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame into a renderer that draws nothing: the scene graph's and particles' share.
void BM_BusiestPlayScreenFrame_NoGpu(benchmark::State& state) {
    setLogEcho(false);
    auto dir = benchDir();
    // The same scene and steps as the GL bench, so the gap between the two times is what the GL
    // renderer costs the game thread.
    BusiestScreen screen(writeFont(dir));
    NullRenderer r;
    for (auto _ : state) screen.frame(r);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BusiestPlayScreenFrame_NoGpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
