// Drawing cost of a busy screen: a 30 x 16 board of 90-unit panels with a number overlay on
// each, inside a clipped scroll view, visited with a renderer that draws nothing and with one
// that counts what it is given.
#include <benchmark/benchmark.h>

#include "engine/scene/Ember.h"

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

ScenePtr makeBoard() {
    Director::shared().setDesignResolutionSize(810, 1438);
    auto panel = std::make_shared<Texture>();
    panel->name = "panel";
    panel->width = panel->height = 90;
    auto number = std::make_shared<Texture>();
    number->name = "number";
    number->width = number->height = 90;
    auto scene = Scene::create();
    auto board = Sprite::create();
    board->setTextureRect(Rect(0, 0, 30 * 90 + 180, 16 * 90 + 180));
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 30; ++col) {
            Vec2 p(90 + col * 90 + 45, 90 + row * 90 + 45);
            auto s = Sprite::createWithTexture(panel);
            s->setPosition(p);
            board->addChild(s, 3, 1);
            auto n = Sprite::createWithTexture(number);
            n->setPosition(p);
            board->addChild(n, 3, 10000 + row * 30 + col);
        }
    auto view = ScrollView::create({810, 900}, board);
    view->setPosition(0, 270);
    scene->addChild(view, 2);
    return scene;
}

void BM_VisitBoardNullRenderer(benchmark::State& state) {
    auto scene = makeBoard();
    NullRenderer r;
    for (auto _ : state) scene->visit(r, Affine::identity());
}
BENCHMARK(BM_VisitBoardNullRenderer);

void BM_VisitBoardCountingRenderer(benchmark::State& state) {
    auto scene = makeBoard();
    CountingRenderer r;
    for (auto _ : state) {
        r.beginFrame({});
        scene->visit(r, Affine::identity());
    }
    state.counters["quads"] = static_cast<double>(r.quads);
    state.counters["submissions"] = static_cast<double>(r.calls);
}
BENCHMARK(BM_VisitBoardCountingRenderer);

// A whole frame through the director: actions and timers of the scene, then drawing.
void BM_DirectorFrameOfTheBoard(benchmark::State& state) {
    auto scene = makeBoard();
    Director::shared().runWithScene(scene);
    Director::shared().mainLoop(1.f / 60);
    for (auto _ : state) Director::shared().mainLoop(1.f / 60);
    Director::shared().end();
}
BENCHMARK(BM_DirectorFrameOfTheBoard);

}  // namespace

BENCHMARK_MAIN();
