// The GLES2 renderer: draws every node's quads into the current GL context's framebuffer.
//
// Quads are kept on the CPU for the whole frame and drawn at endFrame from one dynamic vertex
// buffer; consecutive quads that share texture, blend and clip rectangle become one draw call. Textures are
// uploaded on first use with premultiplied alpha, so scaled art and font edges filter without dark
// fringes; blend pairs are drawn in their premultiplied form (Blend::premultiplied(): the alpha
// pair as ONE, ONE_MINUS_SRC_ALPHA, additive as ONE, ONE), and pairs that agree there batch
// together. The design area is placed in the frame with the show-all policy; the bars are cleared
// black.
//
// Memory: an image decoded from a file is premultiplied in its own buffer, uploaded, and its CPU
// pixels let go: the driver's copy is the only one. Other images keep theirs (they are
// premultiplied into a buffer that lives for the upload only). Atlas pages start small and grow
// (their content copied on the GPU) only as far as what they hold needs. Images are uploaded at the
// density the frame shows them (half the design pixels a side in a frame at half scale), and an
// opaque image with a texture of its own is uploaded without an alpha channel.
//
// Context loss: call contextLost() once the old context is gone (its objects are forgotten, never
// deleted), make the new context current, then contextRestored(): shaders and buffers are made
// again and the context generation goes up, so every Texture's old handle is recognised as stale
// and uploaded again, its pixels decoded from its file once more where they were let go (eagerly
// by reloadTextures, otherwise on next use).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "engine/base/ShowAll.h"
#include "engine/gl/FrameDamage.h"
#include "engine/render/Renderer.h"

namespace ember {

class GlRenderer final : public Renderer {
public:
    // Needs a current GL context; isReady() tells whether shaders compiled.
    explicit GlRenderer(Size designSize);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool isReady() const { return program_ != 0; }

    // The frame in pixels and the framebuffer it lives in (0 = the window's). Recomputes the
    // viewport; call on every resize.
    void setFrame(int widthPx, int heightPx, uint32_t framebuffer = 0);
    void setDesignSize(Size design);
    Size designSize() const { return design_; }
    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    const ShowAllViewport& viewport() const { return viewport_; }

    // Renderer
    void beginFrame(const Color4F& clear) override;
    void drawQuads(const Texture* texture, const Quad* quads, size_t count, Blend blend) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;
    // False when the last frame drew the same picture as the one before and left the target as
    // it was (only on a target that keeps its picture: see setBufferAge).
    bool pictureChanged() const override { return pictureChanged_; }
    // Each screen's images get atlas pages of their own, so that a page the outgoing screen
    // filled goes with its images: memory does not grow with the screens visited.
    void screenChangeBegins() override;
    void screenChangeEnded() override;

    // What the framebuffer drawn into holds when a frame begins: its buffer age. 0 = nothing known
    // (every frame is drawn whole; the default); 1 = the picture of the last frame (a surface that
    // preserves its buffer across swaps, an off-screen target of its own); N = the picture of N
    // frames ago (a swap chain of N buffers). A host of a swap chain says it before every frame.
    // From 1 to kMaxBufferAge a frame redraws only the pixels where its picture differs from the
    // one that buffer holds: the damage of this frame and of the N - 1 shown before it (see
    // FrameDamage), scissored, in a few boxes; and one that would show the same picture as the
    // last draws nothing. An older buffer counts as unknown.
    void setBufferAge(int age) { bufferAge_ = age; }
    int bufferAge() const { return bufferAge_; }
    static constexpr int kMaxBufferAge = 4;
    // The host shows every frame it is handed, changed or not (Director::setDrawEveryFrame): a
    // frame with nothing new is then a picture the swap chain moves on by, and its buffer is made
    // up to date too.
    void setPresentsEveryFrame(bool on) { presentsEveryFrame_ = on; }
    // The pixels the last frame cleared and drew (the whole frame, or its damage; empty: none):
    // the boxes, and the box around them.
    const DamageRegion& lastRedrawnRegion() const { return lastRedrawn_; }
    PixelBox lastRedrawn() const { return lastRedrawn_.bounds(); }
    // Where the last frame's picture differs from the one shown before it, in frame pixels from
    // the bottom left (what a compositor is told with a swap that carries damage): the whole
    // frame when the one before is unknown (a new surface, size or context), empty when nothing
    // new was drawn.
    const DamageRegion& lastDamage() const { return lastDamage_; }

    // Draw calls issued by the last endFrame (the batching figure).
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    uint32_t contextGeneration() const { return generation_; }

    // Draw into another target in the middle of anything: the current frame's quads so far are
    // drawn first, and the frame state is restored by popTarget. Used by render textures.
    void pushTarget(uint32_t framebuffer, int widthPx, int heightPx, Size design);
    void popTarget();

    // RGBA8 pixels of the bound framebuffer's frame, top row first (after endFrame).
    std::vector<uint8_t> readPixels() const;

    void contextLost();
    bool contextRestored();
    // Upload these textures now (after a restore): the next frame needs no uploads.
    void reloadTextures(const std::vector<TexturePtr>& textures);
    // GL handle of a texture in this context, uploading it when it has none or a stale one.
    uint32_t textureHandle(const Texture& texture);

    // Textures are uploaded at the density the frame shows them (TexelDensity.h): this many
    // halvings of the design pixels a side, from the frame's show-all scale. When a new frame size
    // changes it, the atlas pages are given up (freed as their last images move) and every texture
    // is uploaded again at the new density when next drawn; reloadTextures() moves them at once.
    int textureReduction() const { return reduction_; }
    // Texels the texture has on the GPU in this context ({0, 0} before its first upload): what it
    // takes there, whatever its size in design units.
    std::pair<int, int> uploadedSize(const Texture& texture) const;
    // Opaque images with a texture of their own are uploaded as RGB, without alpha; set from the
    // driver when the context is made (off where RGB takes as much memory as RGBA).
    void setOpaqueWithoutAlpha(bool on) { opaqueWithoutAlpha_ = on; }
    bool opaqueWithoutAlpha() const { return opaqueWithoutAlpha_; }

    // Images up to 396 texels a side are packed into shared atlas pages at upload, so sprites of
    // different images batch into one draw call (a larger one, a screen's picture, is drawn alone
    // anyway, and a texture of its own goes the moment it is let go). A page starts at kFirstAtlasSide texels a side and,
    // while it fills, doubles its height, then its width, and so on, up to 2048 a side: it stays
    // within twice the area of what it holds. On by default; affects later uploads.
    void setAtlasEnabled(bool on);
    bool atlasEnabled() const { return atlasEnabled_; }
    size_t atlasPages() const { return atlases_.size(); }
    // Width and height of each page in texels, in order.
    std::vector<std::pair<int, int>> atlasPageSizes() const;
    static constexpr int kFirstAtlasSide = 512;

    // The GL renderer in use, if any (render textures draw through it). Set by whoever made it.
    static GlRenderer* current();
    static void setCurrent(GlRenderer* renderer);

private:
    struct Batch {
        uint32_t texture;
        Blend blend;  // premultiplied form
        int clipIndex;
        size_t firstQuad, quadCount;
        uint64_t content;  // what the texture holds (FrameDamage compares it)
    };
    using PixelRect = PixelBox;
    // Every texture's pixels, and each state of an atlas page, have their own number: a GL name
    // comes back after a texture is deleted, these never do.
    static uint64_t newContentId();
    // What a kept picture was drawn for: another frame, target, design, clear colour or context
    // leaves it unknown.
    struct PictureKey {
        int frameW = 0, frameH = 0;
        uint32_t framebuffer = 0;
        Size design;
        Color4F clear;
        uint32_t generation = 0;
        bool operator==(const PictureKey& o) const {
            return frameW == o.frameW && frameH == o.frameH && framebuffer == o.framebuffer &&
                   design == o.design && clear.r == o.clear.r && clear.g == o.clear.g && clear.b == o.clear.b &&
                   clear.a == o.clear.a && generation == o.generation;
        }
    };
    struct GpuSlot;
    struct AtlasPage {
        uint32_t name = 0;
        int width = 0, height = 0;  // texels
        // Shelf packing: images go left to right on shelves stacked up the page. An image takes the
        // first shelf with room that is as tall as it (so short images fill in beside tall ones),
        // else the open top shelf, which grows to its tallest image, else a new shelf above it.
        uint64_t content = newContentId();
        // Given up at a screen change while images on it lived on: they move to a page in use
        // when next drawn, and the page goes with the last of them.
        bool retired = false;
        // A failed placement changes nothing, so the page can grow and the image try again.
        struct Shelf { int y, height, x; };
        std::vector<Shelf> shelves;
        bool place(int w, int h, int& x, int& y) {
            if (w > width) return false;
            for (size_t i = 0; i + 1 < shelves.size(); ++i) {
                Shelf& s = shelves[i];
                if (h <= s.height && s.x + w <= width) {
                    x = s.x;
                    y = s.y;
                    s.x += w;
                    return true;
                }
            }
            if (!shelves.empty()) {
                Shelf& open = shelves.back();
                if (open.x + w <= width && open.y + std::max(open.height, h) <= height) {
                    x = open.x;
                    y = open.y;
                    open.x += w;
                    open.height = std::max(open.height, h);
                    return true;
                }
            }
            const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
            if (top + h > height) return false;
            shelves.push_back({top, h, w});
            x = 0;
            y = top;
            return true;
        }
    };
    struct TargetState {
        uint32_t framebuffer;
        int frameW, frameH;
        Size design;
        bool inFrame;
        Color4F clear;
        std::vector<PixelRect> clips;
        std::vector<int> clipStack;
        int drawCalls;
        bool cleared;
        DamageRegion redraw;
    };

    bool createGlObjects();
    void forgetGlObjects();
    // Draws the quads so far; the first call of a frame clears what the frame redraws first.
    void flush(bool frameEnd = false);
    void clearForFrame(bool frameEnd);
    // This frame's damage against the last picture (once, when its quads are all known).
    void findFrameDamage();
    // Whether the damage of the last n pictures shown is known (none drawn whole since).
    bool historyCovers(int n) const;
    PictureKey pictureKey() const;
    PixelRect designToPixels(const Rect& r) const;
    void applyScissor(const PixelRect& r) const;
    bool sameClip(int a, int b) const;  // equal rectangles batch together, whoever pushed them
    void releaseDeadTextures();
    const GpuSlot* slotFor(const Texture& texture);
    std::shared_ptr<GpuSlot> uploadStandalone(int w, int h, const uint8_t* premultiplied);
    void retireAtlasPages();
    void packWhitePatch();
    std::shared_ptr<GpuSlot> packIntoAtlas(int w, int h, const uint8_t* premultiplied);
    std::shared_ptr<AtlasPage> addAtlasPage();
    bool growAtlasPage(AtlasPage& page);
    void makeWhiteSlot();

    Size design_;
    int frameW_ = 1, frameH_ = 1;
    uint32_t framebuffer_ = 0;
    ShowAllViewport viewport_;
    bool inFrame_ = false;
    Color4F clear_{0, 0, 0, 1};

    uint32_t program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    int projectionLocation_ = -1;
    size_t vertexBufferQuads_ = 0;
    uint32_t generation_;

    std::vector<Quad> quads_;           // this frame's quads, reused (no per-frame allocation)
    std::vector<Batch> batches_;
    std::vector<PixelRect> clips_;      // every clip rectangle used this frame; batches index it
    std::vector<int> clipStack_;        // indices into clips_; the bottom is the viewport
    bool atlasEnabled_ = true;
    int atlasSize_ = 2048;  // the largest a page grows to
    std::vector<std::shared_ptr<AtlasPage>> atlases_;
    std::vector<std::weak_ptr<AtlasPage>> closed_;   // the outgoing screen's pages, during a change
    std::vector<std::weak_ptr<AtlasPage>> retired_;  // given up, still holding images that lived on
    void forgetGoneRetiredPages();
    static constexpr int kSmallSurvivor = 256;  // texels a side: moved at once when its page is given up
    std::shared_ptr<GpuSlot> whiteSlot_;
    std::vector<TargetState> targets_;
    int reduction_ = 0;  // texel density of new uploads, set from the window's frame (not a target's)
    bool opaqueWithoutAlpha_ = true;
    size_t atlasImages_ = 0;  // images packed on the pages in use, the white patch not counted
    int drawCallsLastFrame_ = 0, drawCallsThisFrame_ = 0;

    // Redrawing only what changed (setBufferAge).
    int bufferAge_ = 0;
    bool presentsEveryFrame_ = false;
    FrameDamage damage_;     // the main target's quads, this frame's and the last kept frame's
    PictureKey keptFor_;     // what the kept list was drawn for
    bool cleared_ = false;   // this frame has cleared what it redraws
    DamageRegion redraw_;    // what this frame redraws: the whole frame or the damage
    DamageRegion lastRedrawn_;
    bool pictureChanged_ = true;
    // What each picture shown changed against the one before, newest first: a buffer of age N
    // needs this frame's damage and that of the N - 1 before it. `whole`: the one before it is
    // unknown (another size, surface or context), so an older buffer holds nothing of use.
    struct Damage {
        DamageRegion region;
        bool whole = true;
    };
    Damage frameDamage_;
    bool frameDamageFound_ = false;
    std::array<Damage, kMaxBufferAge - 1> history_{};
    int historyCount_ = 0;
    DamageRegion lastDamage_;

    // Textures freed by their owners; their GL names are deleted at the next frame on this thread.
    struct ReleaseQueue;
    std::shared_ptr<ReleaseQueue> releaseQueue_;
};

}  // namespace ember
