// Drawing cost of a busy screen: the game's large board (its panels with a number overlay on each,
// inside its clipped scroll area, scrolled to the board's middle), visited with a renderer that
// draws nothing and with one that counts what it is given. Args: columns, rows (30 x 16, the
// largest shipped board, and 100 x 100: the panels outside the view submit nothing).
#include <benchmark/benchmark.h>

#include "engine/scene/Ember.h"
#include "rules/DesignSize.h"
#include "rules/Layout.h"

namespace {

using namespace ember;

class CountingRenderer : public Renderer {
public:
    size_t quads = 0, calls = 0;
    void beginFrame(const Color4F&) override { quads = calls = 0; }
    void drawQuads(const Texture*, const Quad* q, size_t n, Blend) override {
        ++calls;
        quads += n;
        benchmark::DoNotOptimize(q);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

ScenePtr makeBoard(int cols, int rows) {
    constexpr int pitch = board::kPanelPitch, margin = board::kBoardMargin;
    Director::shared().setDesignResolutionSize(design::kWidth, design::kHeight);
    auto panel = std::make_shared<Texture>();
    panel->name = "panel";
    panel->width = panel->height = pitch;
    auto number = std::make_shared<Texture>();
    number->name = "number";
    number->width = number->height = pitch;
    auto scene = Scene::create();
    auto board = Sprite::create();
    board->setTextureRect(Rect(0, 0, static_cast<float>(cols * pitch + margin), static_cast<float>(rows * pitch + margin)));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Vec2 p(static_cast<float>(margin / 2 + col * pitch + pitch / 2), static_cast<float>(margin / 2 + row * pitch + pitch / 2));
            auto s = Sprite::createWithTexture(panel);
            s->setPosition(p);
            board->addChild(s, 3, 1);
            auto n = Sprite::createWithTexture(number);
            n->setPosition(p);
            board->addChild(n, 3, 10000 + row * cols + col);
        }
    const Size area(board::kViewportWidth, board::kViewportHeight);
    auto view = ScrollView::create(area, board);
    view->setPosition(0, board::kBoardBottom);
    view->setContentSize(board->getContentSize());
    Size s = board->getContentSize();
    view->setContentOffset({(area.width - s.width) / 2, (area.height - s.height) / 2});
    scene->addChild(view, 2);
    return scene;
}

void boardArgs(benchmark::internal::Benchmark* b) { b->Args({30, 16})->Args({100, 100}); }

void BM_VisitBoardNullRenderer(benchmark::State& state) {
    auto scene = makeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    NullRenderer r;
    for (auto _ : state) scene->visit(r, Affine::identity());
}
BENCHMARK(BM_VisitBoardNullRenderer)->Apply(boardArgs);

void BM_VisitBoardCountingRenderer(benchmark::State& state) {
    auto scene = makeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CountingRenderer r;
    for (auto _ : state) {
        r.beginFrame({});
        scene->visit(r, Affine::identity());
    }
    state.counters["quads"] = static_cast<double>(r.quads);
    state.counters["submissions"] = static_cast<double>(r.calls);
}
BENCHMARK(BM_VisitBoardCountingRenderer)->Apply(boardArgs);

// A whole frame through the director: actions and timers of the scene, then drawing (every
// frame drawn, as while the board scrolls).
void BM_DirectorFrameOfTheBoard(benchmark::State& state) {
    auto scene = makeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Director::shared().runWithScene(scene);
    Director::shared().setDrawEveryFrame(true);
    Director::shared().mainLoop(1.f / 60);
    for (auto _ : state) Director::shared().mainLoop(1.f / 60);
    Director::shared().setDrawEveryFrame(false);
    Director::shared().end();
}
BENCHMARK(BM_DirectorFrameOfTheBoard)->Apply(boardArgs);

// The same board at rest: the frame runs the scheduler and draws nothing.
void BM_DirectorFrameOfTheBoardAtRest(benchmark::State& state) {
    auto scene = makeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Director::shared().runWithScene(scene);
    Director::shared().mainLoop(1.f / 60);
    for (auto _ : state) Director::shared().mainLoop(1.f / 60);
    Director::shared().end();
}
BENCHMARK(BM_DirectorFrameOfTheBoardAtRest)->Apply(boardArgs);

}  // namespace

BENCHMARK_MAIN();
