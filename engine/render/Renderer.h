// The drawing interface that nodes submit to. The scene graph builds quads in screen (design-unit)
// space; a backend draws them (GLES2) or ignores them (headless core, tests).
#pragma once
#include <cstdint>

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

// Blend factors, numbered as GL numbers them (and as particle description files write them).
enum class BlendFactor : uint16_t {
    Zero = 0,
    One = 1,
    SrcColor = 0x300,
    OneMinusSrcColor = 0x301,
    SrcAlpha = 0x302,
    OneMinusSrcAlpha = 0x303,
    DstAlpha = 0x304,
    OneMinusDstAlpha = 0x305,
    DstColor = 0x306,
    OneMinusDstColor = 0x307,
};

// Whether a number names one of the factors above.
constexpr bool isBlendFactor(long long v) { return v == 0 || v == 1 || (v >= 0x300 && v <= 0x307); }

// How a quad meets what is already drawn: result = colour * src + below * dst, with the factors
// stated for straight-alpha colour, the way description files state them. A backend that keeps
// colour premultiplied draws premultiplied() instead.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    static const BlendFunc Alpha;     // src*a + dst*(1-a): every sprite and label
    static const BlendFunc Additive;  // src*a + dst: glows and fireworks

    friend constexpr bool operator==(const BlendFunc&, const BlendFunc&) = default;
    constexpr bool valid() const {
        return isBlendFactor(static_cast<long long>(src)) && isBlendFactor(static_cast<long long>(dst));
    }
    // Premultiplied colour already carries its alpha, so a SRC_ALPHA source is ONE; every other
    // factor stands as it is. Both spellings of the alpha pair (and of additive) become one pair.
    constexpr BlendFunc premultiplied() const {
        return {src == BlendFactor::SrcAlpha ? BlendFactor::One : src, dst};
    }
};
inline constexpr BlendFunc BlendFunc::Alpha{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::Additive{BlendFactor::SrcAlpha, BlendFactor::One};

// The name nodes and backends use.
using Blend = BlendFunc;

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
    // False when the frame just ended left the picture as it was (a backend that redraws only
    // what changed found nothing); the host then has nothing new to show.
    virtual bool pictureChanged() const { return true; }
    // A screen change begins: what the incoming screen uploads is kept apart from what the
    // outgoing one did (a backend that packs images together starts new pages for it).
    virtual void screenChangeBegins() {}
    // The change is over and the outgoing screen's images are gone: the space only they held is
    // given back, and what outlives them moves out of it when next drawn.
    virtual void screenChangeEnded() {}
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
