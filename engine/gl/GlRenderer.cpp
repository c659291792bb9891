// GlRenderer: batching, premultiplied uploads, show-all viewport, scissor clips, context loss.
//
// Sections: shaders | set-up and context loss | textures | frame | clips | targets and read-back
#include "engine/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/gl/Framebuffer.h"
#include "engine/gl/GlProgram.h"
#include "engine/render/TexelDensity.h"
#include "engine/render/TextureCache.h"

namespace ember {

namespace {

// 16-bit indices reach 65536 vertices: one draw call covers at most this many quads.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;

constexpr GLuint kPositionAttrib = 0, kUvAttrib = 1, kColorAttrib = 2;

// ---- shaders ----
// The texture holds premultiplied colour; the vertex colour is straight alpha, so it is
// premultiplied here. Flat quads sample a 1x1 white texture and use the same program.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_transform;  // xy: scale, zw: offset, design units -> clip space
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GlRenderer* g_current = nullptr;

// Generations are unique in the process, not per renderer: a texture still holding a name from a
// renderer (and context) that is gone must never pass for one of a newer renderer's.
std::atomic<uint32_t> g_lastGeneration{0};
uint32_t newGeneration() { return ++g_lastGeneration; }

std::atomic<uint64_t> g_lastContentId{0};

}  // namespace

uint64_t GlRenderer::newContentId() { return ++g_lastContentId; }

struct GlRenderer::ReleaseQueue {
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> handles;  // (GL name, context generation)
};

// Where a texture's pixels live on the GPU: a texture of its own, or a region of an atlas page
// (whose name and size change when it grows, so coordinates are mapped at draw time). Kept in
// Texture::gpuRelease; releasing the last reference queues a standalone texture's name for
// deletion (atlas space is simply left unused).
struct GlRenderer::GpuSlot {
    uint32_t ownName = 0;
    std::shared_ptr<AtlasPage> page;
    int x = 0, y = 0, w = 0, h = 0;  // the region on the page (or the own texture's size), texels
    // Texels the image covers: its design size over 2^reduction, so a partial last texel (an odd
    // side halved) is not drawn past the image's edge. Equal to w, h when the image fills them.
    float usedW = 0, usedH = 0;
    int reduction = 0;               // the density it was uploaded at; -1 serves every density
    bool point = false;              // every coordinate at the region's centre (the white patch)
    uint64_t ownContent = newContentId();
    uint32_t name() const { return page ? page->name : ownName; }
    uint64_t content() const { return page ? page->content : ownContent; }
};

GlRenderer* GlRenderer::current() { return g_current; }
void GlRenderer::setCurrent(GlRenderer* renderer) { g_current = renderer; }

// ---- set-up and context loss ----

GlRenderer::GlRenderer(Size designSize)
    : design_(designSize), generation_(newGeneration()), releaseQueue_(std::make_shared<ReleaseQueue>()) {
    if (!createGlObjects()) logLine("ember: GL renderer could not be set up; nothing will be drawn");
    setFrame(frameW_, frameH_, framebuffer_);
}

GlRenderer::~GlRenderer() {
    if (g_current == this) g_current = nullptr;
    if (program_ == 0) return;
    releaseDeadTextures();
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    for (const auto& p : atlases_) glDeleteTextures(1, &p->name);
}

namespace {
const uint8_t kWhite[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
}  // namespace

void GlRenderer::packWhitePatch() {
    if (!atlasEnabled_) return;
    if (auto packed = packIntoAtlas(4, 4, kWhite)) {
        --atlasImages_;
        packed->point = true;
        packed->reduction = -1;
        whiteSlot_ = packed;
    }
}

void GlRenderer::makeWhiteSlot() {
    // Flat quads sample white. With the atlas on, the white patch lives on the first page, so
    // colour layers batch with the sprites around them.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    whiteSlot_ = std::make_shared<GpuSlot>();
    whiteSlot_->ownName = whiteTexture_;
    whiteSlot_->reduction = -1;
    packWhitePatch();
}

bool GlRenderer::createGlObjects() {
    program_ = linkProgram(kVertexShader, kFragmentShader,
                           {{kPositionAttrib, "a_position"}, {kUvAttrib, "a_uv"}, {kColorAttrib, "a_color"}});
    if (program_ == 0) return false;
    projectionLocation_ = glGetUniformLocation(program_, "u_transform");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    // One index pattern serves every batch: quad corners bl, br, tl, tr as two triangles.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        GLushort base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = base; i[1] = base + 1; i[2] = base + 2;
        i[3] = base + 2; i[4] = base + 1; i[5] = base + 3;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    vertexBufferQuads_ = 0;

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Mesa's software rasterizers keep RGB in four bytes a texel, and an RGB texture costs them
    // another compiled shader variant (about 0.4 MiB more at 405 x 719): RGBA there.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = rendererName ? rendererName : "";
    opaqueWithoutAlpha_ = renderer.find("llvmpipe") == std::string::npos && renderer.find("softpipe") == std::string::npos;
    atlasSize_ = std::min(2048, static_cast<int>(maxSize));
    makeWhiteSlot();
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::forgetGlObjects() {
    program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    atlases_.clear();
    closed_.clear();
    retired_.clear();
    atlasImages_ = 0;
    whiteSlot_.reset();
    vertexBufferQuads_ = 0;
    projectionLocation_ = -1;
}

void GlRenderer::contextLost() {
    // The names belonged to the destroyed context: never pass them to the new one.
    forgetGlObjects();
    generation_ = newGeneration();
    damage_.forget();
    quads_.clear();
    batches_.clear();
    targets_.clear();
    inFrame_ = false;
    std::lock_guard lock(releaseQueue_->mutex);
    releaseQueue_->handles.clear();
}

bool GlRenderer::contextRestored() {
    if (program_ != 0) contextLost();  // restored without a loss report: treat the old names as gone
    bool ok = createGlObjects();
    if (!ok) logLine("ember: GL renderer could not be set up again after the context was lost");
    setFrame(frameW_, frameH_, framebuffer_);
    return ok;
}

// ---- textures ----

void GlRenderer::releaseDeadTextures() {
    std::vector<std::pair<uint32_t, uint32_t>> dead;
    {
        std::lock_guard lock(releaseQueue_->mutex);
        dead.swap(releaseQueue_->handles);
    }
    for (auto [name, generation] : dead)
        if (generation == generation_ && program_ != 0) glDeleteTextures(1, &name);
}

namespace {

constexpr int kAtlasGutter = 2;         // extruded edge pixels around each packed image
// Larger images get a texture of their own: packed, a how-to page's picture (345 x 445 texels at
// half density) grew a page to 1024 x 2048, about 4 MiB beyond what the screen's pictures needed.
constexpr int kAtlasMaxImage = 400;
constexpr size_t kAtlasMaxPages = 4;    // 4 x 2048^2 x 4 bytes at most

void setLinearClamp() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void GlRenderer::setAtlasEnabled(bool on) { atlasEnabled_ = on; }

uint32_t GlRenderer::textureHandle(const Texture& texture) {
    const GpuSlot* slot = slotFor(texture);
    return slot ? slot->name() : 0;
}

std::pair<int, int> GlRenderer::uploadedSize(const Texture& texture) const {
    if (texture.gpuHandle == 0 || texture.gpuGeneration != generation_ || !texture.gpuRelease) return {0, 0};
    const auto* slot = static_cast<const GpuSlot*>(texture.gpuRelease.get());
    return {slot->w, slot->h};
}

std::vector<std::pair<int, int>> GlRenderer::atlasPageSizes() const {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& p : atlases_) sizes.emplace_back(p->width, p->height);
    return sizes;
}

namespace {

// c * a / 255, rounded to nearest, without a division (exact for every 8-bit c and a).
inline uint8_t timesAlpha(unsigned c, unsigned a) {
    const unsigned t = c * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

void premultiply(const uint8_t* src, uint8_t* dst, size_t bytes) {
    for (size_t i = 0; i < bytes; i += 4) {
        const unsigned a = src[i + 3];
        dst[i] = timesAlpha(src[i], a);
        dst[i + 1] = timesAlpha(src[i + 1], a);
        dst[i + 2] = timesAlpha(src[i + 2], a);
        dst[i + 3] = static_cast<uint8_t>(a);
    }
}

}  // namespace

const GlRenderer::GpuSlot* GlRenderer::slotFor(const Texture& constTexture) {
    if (program_ == 0) return nullptr;
    // Generations are unique in the process, so a matching one means this renderer set the slot.
    // A slot of another density (the frame was resized) is uploaded again at this one.
    if (constTexture.gpuHandle != 0 && constTexture.gpuGeneration == generation_ && constTexture.gpuRelease) {
        const auto* slot = static_cast<const GpuSlot*>(constTexture.gpuRelease.get());
        if ((slot->reduction < 0 || slot->reduction == reduction_) && !(slot->page && slot->page->retired)) return slot;
    }
    // The renderer owns the GPU side of every texture (the fields exist for it).
    Texture& texture = const_cast<Texture&>(constTexture);
    // Pixels let go after an earlier upload come back from their file.
    if (texture.rgba.empty() && !texture.sourcePath.empty()) TextureCache::reloadPixels(texture);
    size_t expected = static_cast<size_t>(std::max(texture.width, 0)) * std::max(texture.height, 0) * 4;
    if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() != expected) {
        logFormat("ember: texture %s has no usable pixels (%dx%d); drawn white", texture.name.c_str(),
                  texture.width, texture.height);
        texture.gpuRelease = whiteSlot_;
        texture.gpuHandle = whiteSlot_->name();
        texture.gpuGeneration = generation_;
        return whiteSlot_.get();
    }

    // Premultiply so that filtering between an opaque and a transparent texel never darkens edges.
    // Pixels that can be decoded again are premultiplied where they lie and let go after the
    // upload; others are kept straight, and premultiplied into a buffer of this upload only.
    const bool letGo = !texture.sourcePath.empty();
    std::vector<uint8_t> kept;
    uint8_t* pixels = texture.rgba.data();
    if (letGo) {
        premultiply(pixels, pixels, expected);
    } else {
        kept.resize(expected);
        premultiply(pixels, kept.data(), expected);
        pixels = kept.data();
    }
    // Only as many texels as the frame shows; averaged after premultiplying, so colour under
    // transparent pixels never bleeds into the reduced edge.
    int texW = texture.width, texH = texture.height;
    std::vector<uint8_t> reduced;
    if (reduction_ > 0) {
        reduced = reduceImage(pixels, texture.width, texture.height, reduction_);
        texW = reducedSide(texture.width, reduction_);
        texH = reducedSide(texture.height, reduction_);
        pixels = reduced.data();
        if (letGo) std::vector<uint8_t>().swap(texture.rgba);
        std::vector<uint8_t>().swap(kept);
    }
    std::shared_ptr<GpuSlot> slot = atlasEnabled_ ? packIntoAtlas(texW, texH, pixels) : nullptr;
    if (!slot) slot = uploadStandalone(texW, texH, pixels);
    if (letGo) std::vector<uint8_t>().swap(texture.rgba);
    const float f = static_cast<float>(1 << reduction_);
    slot->usedW = static_cast<float>(texture.width) / f;
    slot->usedH = static_cast<float>(texture.height) / f;
    slot->reduction = reduction_;
    texture.gpuHandle = slot->name();
    texture.gpuGeneration = generation_;
    texture.gpuRelease = slot;
    return slot.get();
}

std::shared_ptr<GlRenderer::GpuSlot> GlRenderer::uploadStandalone(int w, int h, const uint8_t* premultiplied) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t texels = static_cast<size_t>(w) * h;
    // An opaque picture (a screen's background) needs no alpha channel where the driver keeps RGB
    // in three bytes a texel; it samples as alpha 1 all the same.
    if (opaqueWithoutAlpha_ && isOpaque(premultiplied, texels)) {
        const std::vector<uint8_t> rgb = dropAlpha(premultiplied, texels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied);
    }
    setLinearClamp();
    // When the texture goes, its GL name is queued and deleted on this renderer's thread.
    std::weak_ptr<ReleaseQueue> queue = releaseQueue_;
    uint32_t generation = generation_;
    auto* slot = new GpuSlot{};
    slot->ownName = name;
    slot->w = w;
    slot->h = h;
    slot->usedW = static_cast<float>(w);
    slot->usedH = static_cast<float>(h);
    return std::shared_ptr<GpuSlot>(slot, [queue, name, generation](GpuSlot* s) {
        delete s;
        if (auto q = queue.lock()) {
            std::lock_guard lock(q->mutex);
            q->handles.emplace_back(name, generation);
        }
    });
}

std::shared_ptr<GlRenderer::GpuSlot> GlRenderer::packIntoAtlas(int w, int h, const uint8_t* premultiplied) {
    int pw = w + 2 * kAtlasGutter, ph = h + 2 * kAtlasGutter;
    if (pw > kAtlasMaxImage || ph > kAtlasMaxImage) return nullptr;
    int x = 0, y = 0;
    // A page grows while the image does not fit, as far as it may.
    auto placeOn = [&](AtlasPage& p) {
        while (!p.place(pw, ph, x, y))
            if (!growAtlasPage(p)) return false;
        return true;
    };
    std::shared_ptr<AtlasPage> page;
    for (const auto& p : atlases_)
        if (placeOn(*p)) {
            page = p;
            break;
        }
    if (!page) {
        if (atlases_.size() >= kAtlasMaxPages) return nullptr;
        page = addAtlasPage();
        if (!page || !placeOn(*page)) return nullptr;
    }
    // The image with its edge pixels repeated into the gutter: filtering at its border samples
    // its own colours, never the neighbour's.
    std::vector<uint8_t> padded(static_cast<size_t>(pw) * ph * 4);
    for (int py = 0; py < ph; ++py) {
        int sy = std::clamp(py - kAtlasGutter, 0, h - 1);
        for (int px = 0; px < pw; ++px) {
            int sx = std::clamp(px - kAtlasGutter, 0, w - 1);
            std::memcpy(&padded[(static_cast<size_t>(py) * pw + px) * 4],
                        &premultiplied[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    glBindTexture(GL_TEXTURE_2D, page->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    auto slot = std::make_shared<GpuSlot>();
    slot->page = page;
    slot->x = x + kAtlasGutter;
    slot->y = y + kAtlasGutter;
    slot->w = w;
    slot->h = h;
    slot->usedW = static_cast<float>(w);
    slot->usedH = static_cast<float>(h);
    ++atlasImages_;
    return slot;
}

std::shared_ptr<GlRenderer::AtlasPage> GlRenderer::addAtlasPage() {
    // A page given up (retireAtlasPages) lives on while images are still drawn from it; its GL
    // name is queued with the last of them and deleted on this renderer's thread.
    std::weak_ptr<ReleaseQueue> queue = releaseQueue_;
    const uint32_t generation = generation_;
    std::shared_ptr<AtlasPage> page(new AtlasPage{}, [queue, generation](AtlasPage* p) {
        const uint32_t name = p->name;
        delete p;
        if (auto q = queue.lock(); q && name != 0) {
            std::lock_guard lock(q->mutex);
            q->handles.emplace_back(name, generation);
        }
    });
    page->width = page->height = std::min(kFirstAtlasSide, atlasSize_);
    glGenTextures(1, &page->name);
    glBindTexture(GL_TEXTURE_2D, page->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page->width, page->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setLinearClamp();
    atlases_.push_back(page);
    return page;
}

bool GlRenderer::growAtlasPage(AtlasPage& page) {
    // Height first (a new shelf), then width, so the page stays close to square and never more
    // than twice the area it needs; a side at the largest size leaves only the other to grow.
    int width = page.width, height = page.height;
    const bool taller = height <= width ? height * 2 <= atlasSize_ : width * 2 > atlasSize_;
    if (taller) height *= 2;
    else width *= 2;
    if (width > atlasSize_ || height > atlasSize_) return false;
    // Quads already queued carry the page's old name and coordinates: they are drawn first.
    if (inFrame_) flush();
    GLuint bigger = 0;
    glGenTextures(1, &bigger);
    glBindTexture(GL_TEXTURE_2D, bigger);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setLinearClamp();
    // The old page is read through a framebuffer into the corner of the new one, on the GPU.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.name, 0);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.width, page.height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &reader);
    if (!readable) {
        glDeleteTextures(1, &bigger);
        return false;
    }
    glDeleteTextures(1, &page.name);
    page.name = bigger;
    page.width = width;
    page.height = height;
    page.content = newContentId();
    return true;
}

void GlRenderer::retireAtlasPages() {
    // Quads already queued still point at the old pages: drawn first.
    if (inFrame_) flush();
    atlases_.clear();
    atlasImages_ = 0;
    packWhitePatch();
}

void GlRenderer::screenChangeBegins() {
    if (program_ == 0 || !atlasEnabled_ || atlasImages_ == 0) return;
    // Quads already queued point at these pages: drawn first.
    if (inFrame_) flush();
    for (const auto& page : atlases_) closed_.push_back(page);
    atlases_.clear();
    atlasImages_ = 0;
    packWhitePatch();  // flat quads batch with the incoming screen's images
}

void GlRenderer::screenChangeEnded() {
    // A page whose images all went is gone already. One that still holds some gives them up: a
    // small one (a font's page, held for the whole run) moves to the pages in use now, decoded
    // again from its file; a large one (a picture of a layer that a request still out holds for a
    // moment) stays where it is until it is drawn or goes, and frames sweep the cache meanwhile.
    for (const auto& weak : closed_)
        if (auto page = weak.lock()) {
            page->retired = true;
            retired_.push_back(page);
        }
    closed_.clear();
    if (retired_.empty() || program_ == 0) return;
    for (const TexturePtr& texture : TextureCache::shared().allTextures()) {
        const auto* slot = texture && texture->gpuGeneration == generation_ ? static_cast<const GpuSlot*>(texture->gpuRelease.get()) : nullptr;
        if (slot && slot->page && slot->page->retired && std::max(slot->w, slot->h) <= kSmallSurvivor) slotFor(*texture);
    }
    forgetGoneRetiredPages();
}

void GlRenderer::forgetGoneRetiredPages() {
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const auto& p) { return p.expired(); }), retired_.end());
}

void GlRenderer::reloadTextures(const std::vector<TexturePtr>& textures) {
    for (const auto& t : textures)
        if (t) textureHandle(*t);
}

// ---- frame ----

void GlRenderer::setDesignSize(Size design) {
    design_ = design;
    setFrame(frameW_, frameH_, framebuffer_);
}

void GlRenderer::setFrame(int widthPx, int heightPx, uint32_t framebuffer) {
    frameW_ = std::max(widthPx, 1);
    frameH_ = std::max(heightPx, 1);
    framebuffer_ = framebuffer;
    viewport_ = showAllViewport(design_, frameW_, frameH_);
    // Only the window's frame sets the density: a render target drawn in between uses the
    // textures as they are.
    if (!targets_.empty()) return;
    const int reduction = texelReductionForScale(viewport_.scale);
    if (reduction == reduction_) return;
    reduction_ = reduction;
    // Pages that hold nothing but the white patch (a renderer not yet drawing) can stay.
    if (program_ != 0 && atlasImages_ > 0) retireAtlasPages();
}

void GlRenderer::beginFrame(const Color4F& clear) {
    releaseDeadTextures();
    quads_.clear();
    batches_.clear();
    clips_.clear();
    clipStack_.clear();
    drawCallsThisFrame_ = 0;
    clear_ = clear;
    inFrame_ = true;
    // Nothing is cleared yet: what the frame redraws is known once its quads are (clearForFrame).
    cleared_ = false;
    redraw_.clear();
    if (targets_.empty()) {
        damage_.beginFrame();
        frameDamageFound_ = false;
        // Images that outlived their screen and are let go since leave their page with them.
        if (!retired_.empty()) {
            TextureCache::shared().removeUnusedTextures();
            forgetGoneRetiredPages();
        }
    }

    PixelRect area = designToPixels(Rect(0, 0, design_.width, design_.height));
    clips_.push_back(area);
    clipStack_.push_back(0);
}

GlRenderer::PictureKey GlRenderer::pictureKey() const {
    return {frameW_, frameH_, framebuffer_, design_, clear_, generation_};
}

void GlRenderer::findFrameDamage() {
    frameDamageFound_ = true;
    frameDamage_.whole = !damage_.known() || !(keptFor_ == pictureKey());
    frameDamage_.region = frameDamage_.whole ? DamageRegion(PixelRect{0, 0, frameW_, frameH_})
                                             : damage_.changed(viewport_, clips_[0]);
}

bool GlRenderer::historyCovers(int n) const {
    if (n > historyCount_) return false;
    for (int i = 0; i < n; ++i)
        if (history_[static_cast<size_t>(i)].whole) return false;
    return true;
}

void GlRenderer::clearForFrame(bool frameEnd) {
    cleared_ = true;
    const PixelRect area = clips_[0];
    redraw_ = DamageRegion(PixelRect{0, 0, frameW_, frameH_});
    bool whole = true;
    // Only the damage, when the target holds a picture of known age and every quad of this frame
    // is known (quads drawn before the end, for a render texture or a growing atlas page, were
    // drawn on a whole frame).
    if (targets_.empty() && frameEnd) {
        findFrameDamage();
        if (!frameDamage_.whole && bufferAge_ >= 1 && bufferAge_ <= kMaxBufferAge && historyCovers(bufferAge_ - 1)) {
            whole = false;
            redraw_ = frameDamage_.region;
            // The same picture as the last one: nothing to show, unless the host shows it anyway
            // (then its buffer, older than the last picture, is brought up to date all the same).
            if (frameDamage_.region.empty() && !presentsEveryFrame_) {
                redraw_.clear();
            } else {
                for (int i = 0; i + 1 < bufferAge_; ++i) redraw_.add(history_[static_cast<size_t>(i)].region);
            }
        }
    }
    if (targets_.empty()) pictureChanged_ = whole || !frameDamage_.region.empty();
    if (program_ == 0 || redraw_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, frameW_, frameH_);
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);  // the letterbox bars
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
    for (const PixelRect& box : redraw_) {
        applyScissor(area.intersect(box));
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count, Blend blend) {
    if (!inFrame_ || count == 0 || quads == nullptr || program_ == 0) return;
    const GpuSlot* slot = texture ? slotFor(*texture) : whiteSlot_.get();
    if (!slot) return;
    int clip = clipStack_.back();
    size_t first = quads_.size();
    quads_.insert(quads_.end(), quads, quads + count);
    if (slot->page) {
        // The region's place on the page as it is now (a page that grew has a new size).
        const float pageW = static_cast<float>(slot->page->width), pageH = static_cast<float>(slot->page->height);
        const float uScale = slot->point ? 0 : slot->usedW / pageW, vScale = slot->point ? 0 : slot->usedH / pageH;
        const float uOffset = (slot->x + (slot->point ? slot->w / 2.f : 0)) / pageW;
        const float vOffset = (slot->y + (slot->point ? slot->h / 2.f : 0)) / pageH;
        for (size_t i = first; i < quads_.size(); ++i)
            for (Vertex* v : {&quads_[i].bl, &quads_[i].br, &quads_[i].tl, &quads_[i].tr}) {
                v->u = uOffset + v->u * uScale;
                v->v = vOffset + v->v * vScale;
            }
    } else if (slot->usedW != static_cast<float>(slot->w) || slot->usedH != static_cast<float>(slot->h)) {
        // A texture of its own whose last texel is only partly the image's (an odd side reduced).
        const float uScale = slot->usedW / static_cast<float>(slot->w), vScale = slot->usedH / static_cast<float>(slot->h);
        for (size_t i = first; i < quads_.size(); ++i)
            for (Vertex* v : {&quads_[i].bl, &quads_[i].br, &quads_[i].tl, &quads_[i].tr}) {
                v->u *= uScale;
                v->v *= vScale;
            }
    }
    // Colour is premultiplied here; a pair no GL factor names draws as the alpha pair.
    blend = (blend.valid() ? blend : Blend::Alpha).premultiplied();
    // The window's quads (not a render texture's): the next frame is compared with them.
    if (targets_.empty())
        for (size_t i = first; i < quads_.size(); ++i)
            damage_.add(quads_[i], slot->content(), blend, clips_[static_cast<size_t>(clip)]);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == slot->name() && last.blend == blend && sameClip(last.clipIndex, clip)) {
            last.quadCount += count;
            return;
        }
    }
    batches_.push_back({slot->name(), blend, clip, first, count, slot->content()});
}

void GlRenderer::endFrame() {
    if (!inFrame_) return;
    flush(true);
    inFrame_ = false;
    drawCallsLastFrame_ = drawCallsThisFrame_;
    if (targets_.empty()) {
        if (!frameDamageFound_) findFrameDamage();
        // A picture the host shows moves the swap chain on by one: its damage joins the history.
        if (presentsEveryFrame_ || pictureChanged_) {
            for (size_t i = history_.size() - 1; i > 0; --i) history_[i] = history_[i - 1];
            history_[0] = frameDamage_;
            historyCount_ = std::min(historyCount_ + 1, static_cast<int>(history_.size()));
            lastDamage_ = pictureChanged_ ? frameDamage_.region : DamageRegion();
        } else {
            lastDamage_.clear();
        }
        // The next frame is compared with this one.
        damage_.keep();
        keptFor_ = pictureKey();
        lastRedrawn_ = redraw_;
    }
    if (program_ != 0) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::flush(bool frameEnd) {
    if (!cleared_) clearForFrame(frameEnd);
    if (program_ == 0 || quads_.empty() || redraw_.empty()) {
        quads_.clear();
        batches_.clear();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, frameW_, frameH_);
    glUseProgram(program_);
    float sx = 2 * viewport_.scale / frameW_, sy = 2 * viewport_.scale / frameH_;
    glUniform4f(projectionLocation_, sx, sy, 2 * viewport_.pixels.minX() / frameW_ - 1,
                2 * viewport_.pixels.minY() / frameH_ - 1);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(quads_.size() * sizeof(Quad));
    if (quads_.size() > vertexBufferQuads_) {
        // Grow by doubling; after warm-up the buffer is only rewritten.
        vertexBufferQuads_ = std::max<size_t>(std::bit_ceil(quads_.size()), 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferQuads_ * sizeof(Quad)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttrib);
    glEnableVertexAttribArray(kUvAttrib);
    glEnableVertexAttribArray(kColorAttrib);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);

    uint32_t boundTexture = 0;
    bool blendBound = false;
    Blend boundBlend;
    // Every box of what is redrawn gets every quad that reaches it (boxes never overlap).
    for (const PixelRect& box : redraw_) {
        int boundClip = -1;
        for (const Batch& b : batches_) {
            const PixelRect scissor = clips_[static_cast<size_t>(b.clipIndex)].intersect(box);
            if (scissor.empty()) continue;  // nothing of it is redrawn
            if (b.clipIndex != boundClip) {
                applyScissor(scissor);
                boundClip = b.clipIndex;
            }
            if (b.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                boundTexture = b.texture;
            }
            if (!blendBound || b.blend != boundBlend) {
                glBlendFunc(static_cast<GLenum>(b.blend.src), static_cast<GLenum>(b.blend.dst));
                boundBlend = b.blend;
                blendBound = true;
            }
            for (size_t first = b.firstQuad, left = b.quadCount; left > 0;) {
                size_t n = std::min(left, kMaxQuadsPerDraw);
                const char* base = reinterpret_cast<const char*>(first * sizeof(Quad));
                constexpr GLsizei stride = sizeof(Vertex);
                glVertexAttribPointer(kPositionAttrib, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
                glVertexAttribPointer(kUvAttrib, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
                glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, color));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
                ++drawCallsThisFrame_;
                first += n;
                left -= n;
            }
        }
    }
    quads_.clear();
    batches_.clear();
}

// ---- clips ----

GlRenderer::PixelRect GlRenderer::designToPixels(const Rect& r) const {
    float x0 = viewport_.pixels.minX() + r.minX() * viewport_.scale;
    float y0 = viewport_.pixels.minY() + r.minY() * viewport_.scale;
    float x1 = viewport_.pixels.minX() + r.maxX() * viewport_.scale;
    float y1 = viewport_.pixels.minY() + r.maxY() * viewport_.scale;
    PixelRect p;
    p.x = static_cast<int>(std::lround(x0));
    p.y = static_cast<int>(std::lround(y0));
    p.w = std::max(0, static_cast<int>(std::lround(x1)) - p.x);
    p.h = std::max(0, static_cast<int>(std::lround(y1)) - p.y);
    return p;
}

bool GlRenderer::sameClip(int a, int b) const {
    const PixelRect& x = clips_[static_cast<size_t>(a)];
    const PixelRect& y = clips_[static_cast<size_t>(b)];
    return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
}

void GlRenderer::applyScissor(const PixelRect& r) const { glScissor(r.x, r.y, r.w, r.h); }

void GlRenderer::pushClip(const Rect& designRect) {
    if (!inFrame_) return;
    PixelRect outer = clips_[static_cast<size_t>(clipStack_.back())];
    PixelRect inner = designToPixels(designRect);
    // Nested clips intersect: a scroll view inside another never draws outside either.
    int x0 = std::max(outer.x, inner.x), y0 = std::max(outer.y, inner.y);
    int x1 = std::min(outer.x + outer.w, inner.x + inner.w), y1 = std::min(outer.y + outer.h, inner.y + inner.h);
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

void GlRenderer::popClip() {
    if (clipStack_.size() > 1) clipStack_.pop_back();  // the viewport itself is never popped
}

// ---- targets and read-back ----

void GlRenderer::pushTarget(uint32_t framebuffer, int widthPx, int heightPx, Size design) {
    if (inFrame_) flush();
    TargetState saved{framebuffer_, frameW_, frameH_, design_, inFrame_, clear_, clips_, clipStack_,
                      drawCallsThisFrame_, cleared_, redraw_};
    targets_.push_back(std::move(saved));
    inFrame_ = false;
    design_ = design;
    setFrame(widthPx, heightPx, framebuffer);
}

void GlRenderer::popTarget() {
    if (targets_.empty()) return;
    if (inFrame_) endFrame();
    TargetState s = std::move(targets_.back());
    targets_.pop_back();
    design_ = s.design;
    setFrame(s.frameW, s.frameH, s.framebuffer);
    inFrame_ = s.inFrame;
    clear_ = s.clear;
    clips_ = std::move(s.clips);
    clipStack_ = std::move(s.clipStack);
    drawCallsThisFrame_ = s.drawCalls;
    cleared_ = s.cleared;
    redraw_ = s.redraw;
    if (program_ != 0) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::vector<uint8_t> GlRenderer::readPixels() const {
    if (program_ == 0) return {};
    return readPixelsTopDown(framebuffer_, frameW_, frameH_);
}

}  // namespace ember
