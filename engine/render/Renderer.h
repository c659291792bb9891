// The drawing interface that nodes submit to. The scene graph builds quads in screen (design-unit)
// space; a backend draws them (GLES2) or ignores them (headless core, tests).
#pragma once
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace ember {

struct Vertex {
    float x, y;      // design units, after the node's world transform
    float u, v;      // texture coordinates (0..1, v = 0 at the image's top row)
    Color4B color;   // tint and opacity, straight alpha
};

struct Quad {
    Vertex bl, br, tl, tr;
};

enum class Blend : uint8_t {
    Alpha,     // src*a + dst*(1-a): every sprite and label
    Additive,  // src*a + dst: particle systems that ask for it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // The design area maps to a viewport of the frame (show-all); clear colour as the game set it.
    virtual void beginFrame(const Color4F& clear) = 0;
    // texture == nullptr draws a flat-coloured quad (colour layers).
    virtual void drawQuads(const Texture* texture, const Quad* quads, size_t count, Blend blend) = 0;
    // Clip everything drawn until the matching pop to a design-space rectangle (scroll views).
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

// Draws nothing: the engine's core runs with this when there is no GPU.
class NullRenderer final : public Renderer {
public:
    void beginFrame(const Color4F&) override {}
    void drawQuads(const Texture*, const Quad*, size_t, Blend) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

}  // namespace ember
