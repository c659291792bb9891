// Shared pieces of the engine-core tests: a clean director per test, a renderer that records
// what it is given, and fixture files in a temporary directory on the search path.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Ember.h"

namespace ember::test {

// Records every submission.
class RecordingRenderer : public Renderer {
public:
    struct Batch {
        const Texture* texture;
        std::vector<Quad> quads;
    };
    std::vector<Batch> batches;
    std::vector<Rect> clips;
    int depth = 0, frames = 0;

    void beginFrame(const Color4F&) override {
        batches.clear();
        ++frames;
    }
    void drawQuads(const Texture* t, const Quad* q, size_t n, Blend) override {
        batches.push_back({t, std::vector<Quad>(q, q + n)});
    }
    void pushClip(const Rect& r) override {
        clips.push_back(r);
        ++depth;
    }
    void popClip() override { --depth; }
    void endFrame() override {}
};

// Every test starts from an empty director with a 810 x 1438 design area on a same-sized frame.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Director& director() { return Director::shared(); }
    // Runs a fresh scene and makes it current (after one frame).
    ScenePtr runScene();
    void frames(int n, float dt = 1.f / 60);
    // Writes a w x h PNG of one colour into the fixture directory.
    std::string writePng(const std::string& name, int w, int h, Color4B c = {});
    std::string writeFile(const std::string& name, const std::string& text);

    std::filesystem::path dir_;
};

}  // namespace ember::test
