// The busiest play screen, as the game builds it: the built assets, but a stage table whose
// stages are 30 x 16 boards with 99 mines. One tap at the screen's centre places the mines and
// opens its area; then every other safe panel is opened, so the board is cleared with a number
// on most opened panels. Over the opened board, its clear banner and the HUD run the clear's own
// fireworks (the shipped effect table's, or a table whose entry 9 fills all six slots). Then the
// taps that follow: a result popup open over all of it, and the result screen. One iteration =
// one frame of the director's main loop (scheduler, actions, particles, and the whole scene
// submitted and handed to GL); the GPU's (llvmpipe's) rasterising is waited for outside the
// timing, so the time is the game thread's. Last, large boards opened whole and scrolled to their
// middle: their frames cost what is in view.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/gl/HeadlessGl.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "rules/DesignSize.h"
#include "screens/GScene.h"
#include "screens/PopupLayer.h"

namespace {

namespace fs = std::filesystem;
using namespace ember;

constexpr int kCols = 30, kRows = 16, kMines = 99;
constexpr int kAllSlots = 6;  // the most particle systems an effect entry can have
constexpr float kFrame = 1 / 60.f;
// The frame is drawn one pixel a design unit.
constexpr int kDesignW = static_cast<int>(design::kWidth), kDesignH = static_cast<int>(design::kHeight);

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::shared().mainLoop(kFrame);
}

// The built assets by symbolic link, beside a stage table of 30 x 16 boards with 99 mines (or of
// the size and mines given), a fresh store and the search path on it.
class BusyAssets {
public:
    // systems: 0 the shipped effect table; otherwise a table whose entry 9 has that many systems.
    explicit BusyAssets(int systems = 0, int cols = kCols, int rows = kRows, int mines = kMines) {
        char pattern[] = "/tmp/screen-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) dir_ = made;
        if (dir_.empty()) return;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(MINE_ASSET_DIR, ec))
            if (entry.path().filename() != "stage_easy.json")
                fs::create_symlink(entry.path(), fs::path(dir_) / entry.path().filename(), ec);
        std::ofstream out(dir_ + "/stage_easy.json");
        out << "{";
        for (int s = 1; s <= 10; ++s)
            out << (s > 1 ? "," : "") << "\"" << s << "\":{\"name\":\"EASY " << s << "\",\"banmen_x\":" << cols
                << ",\"banmen_y\":" << rows << ",\"bomb\":" << mines << ",\"getpoint\":10}";
        out << "}";
        if (systems > 0) writeEffectTable(systems);
        FileUtils::shared().setSearchPaths({dir_ + "/"});
        FileUtils::shared().setWritablePath(dir_ + "/");
        TextureCache::shared().removeAll();
        KeyValueStore::shared().open(dir_ + "/store.sqlite");
        seedRandom(7);
    }
    ~BusyAssets() {
        KeyValueStore::shared().close();
        TextureCache::shared().removeAll();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    BusyAssets(const BusyAssets&) = delete;
    BusyAssets& operator=(const BusyAssets&) = delete;
    bool ok() const { return !dir_.empty() && fs::exists(dir_ + "/back_panel.png"); }

private:
    // Entry 9 with `systems` shells spread across the top half, each its own particle file.
    void writeEffectTable(int systems) {
        std::error_code ec;
        fs::remove(dir_ + "/magic.json", ec);
        std::string sx, sy, ex, ey;
        for (int s = 0; s < systems; ++s) {
            const std::string x = std::to_string(-300 + 600 * s / std::max(1, systems - 1));
            sx += (s ? "," : "") + x;
            ex += (s ? "," : "") + x;
            sy += std::string(s ? "," : "") + "-650";
            ey += std::string(s ? "," : "") + std::to_string(150 + 40 * (s % 3));
            fs::copy_file(std::string(MINE_ASSET_DIR) + "/fireworks09.plist",
                          dir_ + "/fireworks09_" + std::to_string(s + 1) + ".plist", fs::copy_options::overwrite_existing, ec);
        }
        std::ofstream(dir_ + "/magic.json") << "{\"1\": {\"p09_start_x\": [" << sx << "], \"p09_start_y\": [" << sy
                                            << "], \"p09_x\": [" << ex << "], \"p09_y\": [" << ey
                                            << "], \"speed\": [0,1,1,1,1,1,1,1,1,1.1,1]}}";
    }
    std::string dir_;
};

// The EASY play screen made the running scene (kept in `scene`) and run for `after` frames; the
// screen, or null when none was made.
GScene* runPlayScreen(ScenePtr& scene, int after) {
    auto& director = Director::shared();
    director.setDesignResolutionSize(design::kWidth, design::kHeight, ResolutionPolicy::ShowAll);
    GScene::sharedGameManager()->m_mode = 1;
    scene = GScene::scene();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    frames(after);
    return scene->getChildren().empty() ? nullptr : dynamic_cast<GScene*>(scene->getChildren().back().get());
}

Vec2 onScreen(const GScene& s, size_t i) { return s.m_panels[i]->getParent()->convertToWorldSpace(s.m_panels[i]->getPosition()); }

// The EASY play screen made the running scene, opened by one tap on the panel nearest the
// screen's centre and then panel by panel until it is cleared, with the fireworks running over it. Empty why() when all went well.
class BusiestScreen {
public:
    BusiestScreen() {
        auto& director = Director::shared();
        screen_ = runPlayScreen(scene_, 1);
        if (!screen_ || screen_->m_panels.size() != static_cast<size_t>(kCols * kRows)) {
            why_ = "no 30x16 play screen";
            return;
        }
        frames(10);  // the slide-ins finish

        const Vec2 centre{405, 719};
        size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < screen_->m_panels.size(); ++i) {
            const Vec2 p = onScreen(*screen_, i);
            const float d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        const Vec2 at = onScreen(*screen_, nearest);
        director.touchesBegan(1, at);
        director.touchesEnded(1, at);
        frames(1);
        // The rest of the safe panels, as a player would open them one by one.
        for (size_t i = 0; i < screen_->m_panels.size() && !screen_->play().cleared(); ++i)
            if (screen_->m_panels[i]->getTag() == GScene::kPanelClosed)
                screen_->tapPanel(screen_->m_panels[i].get(), static_cast<int>(i));
        frames(1);
        int numbered = 0;
        for (size_t i = 0; i < screen_->m_panels.size(); ++i) {
            if (screen_->m_panels[i]->getTag() == GScene::kPanelClosed) {
                why_ = "a safe panel stayed closed";
                return;
            }
            const int number = screen_->play().board().numbers()[i];
            numbered += number >= 1 && number <= 8;
        }
        numbered_ = numbered;
        if (!screen_->play().cleared()) {
            why_ = "the opened board is not a clear";
            return;
        }
        // The clear started the fireworks of the effect table.
        for (const auto& child : screen_->getChildren())
            if (auto f = std::dynamic_pointer_cast<ParticleSystem>(child)) fireworks_.push_back(f);
        frames(120);  // the fireworks fill up; the opening's animations end
        if (fireworks_.empty()) why_ = "no fireworks after the clear";
        for (const auto& f : fireworks_)
            if (f->getParticleCount() == 0) why_ = "a firework is not running";
    }

    // The first tap after the clear: the first result popup opens over everything.
    void openFirstPopup() {
        tap({405, 719});
        frames(30);
        if (!popupOpen()) why_ = "no result popup after the tap";
    }
    // Taps through every popup to the result screen.
    void toResultScreen() {
        for (int i = 0; i < 200 && screen_->m_popupStep <= static_cast<int>(screen_->play().resultPopups().size()); ++i) {
            tap({405, 719});
            frames(2);
        }
        frames(30);
        if (screen_->m_popupStep <= static_cast<int>(screen_->play().resultPopups().size()) || popupOpen()) why_ = "no result screen";
    }
    int popups() const { return static_cast<int>(screen_->play().resultPopups().size()); }

    ~BusiestScreen() {
        Director::shared().replaceScene(Scene::create());
        frames(1);
    }
    BusiestScreen(const BusiestScreen&) = delete;
    BusiestScreen& operator=(const BusiestScreen&) = delete;

    const std::string& why() const { return why_; }
    int numberedPanels() const { return numbered_; }
    int particles() const {
        int n = 0;
        for (const auto& f : fireworks_)
            if (f->getParent()) n += f->getParticleCount();  // the result screen removes the first
        return n;
    }

private:
    static void tap(Vec2 at) {
        Director::shared().touchesBegan(1, at);
        Director::shared().touchesEnded(1, at);
        frames(1);
    }
    bool popupOpen() const {
        for (const auto& child : screen_->getChildren())
            if (dynamic_cast<PopupLayer*>(child.get())) return true;
        return false;
    }
    ScenePtr scene_;
    GScene* screen_ = nullptr;
    std::vector<std::shared_ptr<ParticleSystem>> fireworks_;
    std::string why_;
    int numbered_ = 0;
};

// An off-screen GL context whose renderer the director draws with while it lives; the textures
// go with it. ok() is false where EGL surfaceless is not available.
class DirectorGl {
public:
    DirectorGl()
        : gl_(HeadlessGl::create(kDesignW, kDesignH, {design::kWidth, design::kHeight})) {
        if (gl_) Director::shared().setRenderer(std::shared_ptr<Renderer>(&gl_->renderer(), [](Renderer*) {}));
    }
    ~DirectorGl() {
        if (!gl_) return;
        Director::shared().setRenderer(nullptr);
        TextureCache::shared().removeAll();
    }
    DirectorGl(const DirectorGl&) = delete;
    DirectorGl& operator=(const DirectorGl&) = delete;

    bool ok() const { return gl_ != nullptr; }
    GlRenderer& renderer() { return gl_->renderer(); }

private:
    std::unique_ptr<HeadlessGl> gl_;
};

// What every frame benchmark here starts from: the logs quiet, the assets (BusyAssets's
// arguments) and a GL renderer for the director, or the benchmark skipped with the reason.
class FrameBenchSetUp {
public:
    template <class... AssetArgs>
    explicit FrameBenchSetUp(benchmark::State& state, AssetArgs... args) : assets_(args...) {
        if (!assets_.ok()) {
            state.SkipWithError("the built assets are missing (build the assets target)");
            return;
        }
        gl_.emplace();
        if (!gl_->ok()) state.SkipWithError("EGL surfaceless is not available");
    }
    bool ready() const { return gl_ && gl_->ok(); }
    GlRenderer& renderer() { return gl_->renderer(); }

private:
    [[maybe_unused]] bool quiet_ = (setLogEcho(false), true);  // before the assets are made
    BusyAssets assets_;
    std::optional<DirectorGl> gl_;
};

// Times one frame an iteration, waiting for the GPU outside the timing; the draw calls it made.
double timeFrames(benchmark::State& state, Director& director, GlRenderer& r) {
    glFinish();
    double drawCalls = 0;
    director.setDrawEveryFrame(true);  // each frame its picture, changed or not
    for (auto _ : state) {
        director.mainLoop(kFrame);
        state.PauseTiming();
        drawCalls += r.drawCallsLastFrame();
        glFinish();
        state.ResumeTiming();
    }
    director.setDrawEveryFrame(false);
    return drawCalls;
}

// Arg: 1 the texture atlas on (as the game runs), 0 one texture per image.
void BM_BusiestPlayScreenFrame(benchmark::State& state) {
    FrameBenchSetUp setUp(state);
    if (!setUp.ready()) return;
    GlRenderer& r = setUp.renderer();
    r.setAtlasEnabled(state.range(0) != 0);
    auto& director = Director::shared();
    {
        BusiestScreen screen;
        if (!screen.why().empty()) {
            state.SkipWithError(screen.why().c_str());
        } else {
            const double drawCalls = timeFrames(state, director, r);
            state.counters["draw_calls_per_frame"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
            state.counters["particles"] = screen.particles();
            state.counters["numbered_panels"] = screen.numberedPanels();
            state.SetLabel(state.range(0) ? "atlas" : "one texture per image");
        }
    }
}
// A fixed 4 s of game time: each frame also waits for llvmpipe (untimed), which dominates the run.
BENCHMARK(BM_BusiestPlayScreenFrame)->Arg(1)->Arg(0)->Iterations(240)->Unit(benchmark::kMicrosecond);

// The end of a stage over the busiest board. Args: the moment (0 the clear with its fireworks,
// 1 a result popup open over them, 2 the result screen) and the fireworks (0 the shipped table,
// 6 an entry 9 with every slot filled).
void BM_EndOfStageFrame(benchmark::State& state) {
    FrameBenchSetUp setUp(state, static_cast<int>(state.range(1)));
    if (!setUp.ready()) return;
    GlRenderer& r = setUp.renderer();
    auto& director = Director::shared();
    {
        BusiestScreen screen;
        if (state.range(0) == 1) screen.openFirstPopup();
        if (state.range(0) == 2) screen.toResultScreen();
        if (!screen.why().empty()) {
            state.SkipWithError(screen.why().c_str());
        } else {
            const double drawCalls = timeFrames(state, director, r);
            static const char* const kMoment[] = {"clear", "popup", "result screen"};
            state.counters["draw_calls_per_frame"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
            state.counters["particles"] = screen.particles();
            state.counters["popups"] = screen.popups();
            state.SetLabel(std::string(kMoment[state.range(0)]) + (state.range(1) ? ", six fireworks" : ", shipped fireworks"));
        }
    }
}
BENCHMARK(BM_EndOfStageFrame)
    ->ArgsProduct({{0, 1, 2}, {0, kAllSlots}})
    ->Iterations(240)
    ->Unit(benchmark::kMicrosecond);

// A board opened whole by one tap (no mines), its clear played out, then scrolled to its middle:
// one iteration = one frame drawn and rasterised (llvmpipe waited for inside the timing). Args:
// columns, rows. The panels outside the view cost nothing, so 100 x 100 costs what 30 x 16 does.
void BM_OpenedBoardScrolledFrame(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    FrameBenchSetUp setUp(state, 0, cols, rows, 0);
    if (!setUp.ready()) return;
    auto& director = Director::shared();
    ScenePtr scene;
    GScene* screen = runPlayScreen(scene, 11);
    if (!screen || !screen->m_scrollView || screen->m_panels.size() != static_cast<size_t>(cols * rows)) {
        state.SkipWithError("no play screen with a scrolled board of that size");
    } else {
        director.touchesBegan(1, {405, 719});
        director.touchesEnded(1, {405, 719});
        frames(600);  // the opening and the clear play out
        ScrollView& view = *screen->m_scrollView;
        const Size content = view.getContentSize(), viewSize = view.getViewSize();
        view.setContentOffset({(viewSize.width - content.width) / 2, (viewSize.height - content.height) / 2});
        size_t opened = 0;
        for (const auto& p : screen->m_panels) opened += p->getTag() == GScene::kPanelOpened;
        director.setDrawEveryFrame(true);
        frames(30);  // the frames that first draw the scrolled board (atlas pages, uploads) are not timed
        glFinish();
        double drawCalls = 0;
        for (auto _ : state) {
            director.mainLoop(kFrame);
            glFinish();
            drawCalls += setUp.renderer().drawCallsLastFrame();
        }
        director.setDrawEveryFrame(false);
        state.counters["panels"] = static_cast<double>(screen->m_panels.size());
        state.counters["opened"] = static_cast<double>(opened);
        state.counters["draw_calls_per_frame"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    }
    director.replaceScene(Scene::create());
    frames(1);
}
BENCHMARK(BM_OpenedBoardScrolledFrame)->Args({30, 16})->Args({100, 100})->Iterations(120)->Unit(benchmark::kMicrosecond);

// The same frames with the director's null renderer: the scene graph's, actions' and particles'
// share without GL.
void BM_BusiestPlayScreenFrame_NoGpu(benchmark::State& state) {
    setLogEcho(false);
    BusyAssets assets;
    if (!assets.ok()) {
        state.SkipWithError("the built assets are missing (build the assets target)");
        return;
    }
    Director::shared().setRenderer(nullptr);
    BusiestScreen screen;
    if (!screen.why().empty()) {
        state.SkipWithError(screen.why().c_str());
        return;
    }
    Director::shared().setDrawEveryFrame(true);
    for (auto _ : state) Director::shared().mainLoop(kFrame);
    Director::shared().setDrawEveryFrame(false);
    state.counters["particles"] = screen.particles();
}
BENCHMARK(BM_BusiestPlayScreenFrame_NoGpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
