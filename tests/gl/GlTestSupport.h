// A small headless GL frame for the tests: a 90x160 pixel frame showing a 90x160 design area
// (one pixel per design unit), helpers to make textures and quads, and to read pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/gl/HeadlessGl.h"

namespace ember::test {

inline Quad rectQuad(Rect r, Color4B color = {}, Rect uv = Rect(0, 0, 1, 1)) {
    // v runs down the image: the quad's top edge samples the image's top row (v = 0).
    Quad q;
    q.bl = {r.minX(), r.minY(), uv.minX(), uv.maxY(), color};
    q.br = {r.maxX(), r.minY(), uv.maxX(), uv.maxY(), color};
    q.tl = {r.minX(), r.maxY(), uv.minX(), uv.minY(), color};
    q.tr = {r.maxX(), r.maxY(), uv.maxX(), uv.minY(), color};
    return q;
}

inline TexturePtr solidTexture(int w, int h, Color4B c, const char* name = "solid") {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {c.r, c.g, c.b, c.a});
    return t;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) in frame pixels with y up, like design units.
    Color4B at(int x, int y) const {
        size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

inline ::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "expected (" << +want.r << "," << +want.g << "," << +want.b << ","
                                             << +want.a << "), got (" << +got.r << "," << +got.g << "," << +got.b
                                             << "," << +got.a << ")";
    return ::testing::AssertionSuccess();
}

class HeadlessFrame : public ::testing::Test {
protected:
    static constexpr int kW = 90, kH = 160;
    void SetUp() override {
        gl = HeadlessGl::create(kW, kH, Size(kW, kH));
        if (!gl) GTEST_SKIP() << "EGL surfaceless is not available on this machine";
    }
    GlRenderer& r() { return gl->renderer(); }
    Pixels read() { return {gl->frameWidth(), gl->frameHeight(), gl->readPixels()}; }
    std::unique_ptr<HeadlessGl> gl;
};

}  // namespace ember::test
