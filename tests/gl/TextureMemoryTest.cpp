// Images held once: a texture decoded from a file lets its CPU pixels go once it is on the GPU,
// and is decoded from the file again when a new context needs it; atlas pages start small and
// grow only as far as what they hold, drawing the same before and after they grow; a screen's
// pages go with its images, so screens visited in turn do not add up.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "GlTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"

namespace ember::test {
namespace {

using TextureMemory = HeadlessFrame;

void drawAt(GlRenderer& r, const Texture& t, Rect where) {
    Quad q = rectQuad(where, {255, 255, 255, 255});
    r.drawQuads(&t, &q, 1, Blend::Alpha);
}

TEST_F(TextureMemory, FilePixelsAreLetGoAfterUploadAndDecodedAgainForANewContext) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ember-texture-memory";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> half(16 * 16 * 4);
    for (size_t i = 0; i < half.size(); i += 4) half[i] = 255, half[i + 3] = 128;  // red at half alpha
    std::ofstream(dir / "half.png", std::ios::binary) << encodePng(16, 16, half.data());
    FileUtils::shared().setSearchPaths({dir.string()});
    TexturePtr t = TextureCache::shared().addImage("half.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rgba.size(), 16u * 16 * 4) << "decoded, not yet on the GPU";

    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *t, Rect(10, 10, 16, 16));
    r().endFrame();
    const std::vector<uint8_t> before = gl->readPixels();
    EXPECT_TRUE(near(read().at(18, 18), {128, 0, 0, 255}));
    EXPECT_TRUE(t->rgba.empty() && t->rgba.capacity() == 0) << "the driver holds the only copy";

    ASSERT_TRUE(gl->surfaceLost(TextureCache::shared().allTextures()));
    EXPECT_TRUE(t->rgba.empty()) << "let go again after the new upload";
    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *t, Rect(10, 10, 16, 16));
    r().endFrame();
    EXPECT_EQ(gl->readPixels(), before);

    // Pixels that cannot be decoded again are kept.
    auto made = solidTexture(4, 4, {0, 255, 0, 255}, "made");
    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *made, Rect(0, 0, 4, 4));
    r().endFrame();
    EXPECT_EQ(made->rgba.size(), 4u * 4 * 4);
    EXPECT_EQ(made->rgba[3], 255) << "kept straight, not premultiplied in place";

    TextureCache::shared().removeAll();
    FileUtils::shared().setSearchPaths({});
    std::filesystem::remove_all(dir);
}

TEST_F(TextureMemory, AtlasPagesGrowWithWhatTheyHoldAndDrawTheSame) {
    using Sizes = std::vector<std::pair<int, int>>;
    constexpr int side = GlRenderer::kFirstAtlasSide;
    ASSERT_EQ(r().atlasPageSizes(), (Sizes{{side, side}})) << "only the white patch so far";
    auto first = solidTexture(8, 8, {255, 0, 0, 255}, "first");
    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *first, Rect(0, 0, 8, 8));
    r().endFrame();
    const Color4B red = read().at(4, 4);
    EXPECT_TRUE(near(red, {255, 0, 0, 255}));

    // Images of 200 x 200 fill the first page's 512 pixels; the page doubles its height, in the
    // middle of a frame that has already queued a quad on it.
    std::vector<TexturePtr> big;
    for (int i = 0; i < 6; ++i) big.push_back(solidTexture(200, 200, {0, 0, 255, 255}, "big"));
    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *first, Rect(0, 0, 8, 8));
    for (auto& t : big) drawAt(r(), *t, Rect(40, 40, 20, 20));
    drawAt(r(), *first, Rect(20, 0, 8, 8));
    Quad flat = rectQuad(Rect(60, 100, 10, 10), {0, 255, 0, 255});
    r().drawQuads(nullptr, &flat, 1, Blend::Alpha);
    r().endFrame();
    EXPECT_EQ(r().atlasPages(), 1u);
    EXPECT_EQ(r().atlasPageSizes(), (Sizes{{side, 2 * side}})) << "twice the area, not four times";
    const Pixels p = read();
    EXPECT_TRUE(near(p.at(4, 4), red)) << "drawn before the page grew";
    EXPECT_TRUE(near(p.at(24, 4), red)) << "drawn after the page grew";
    EXPECT_TRUE(near(p.at(50, 50), {0, 0, 255, 255}));
    EXPECT_TRUE(near(p.at(65, 105), {0, 255, 0, 255})) << "the white patch moved with its page";
}

// Two screens in turn, each with images that fill a grown page: after each change only the pages
// of the screen shown are held, the same each time; an image both screens show moves along and
// draws the same; one that outlives its screen without being drawn again does not keep the
// outgoing screen's page.
TEST_F(TextureMemory, AScreensAtlasPagesGoWhenItIsLeft) {
    using Sizes = std::vector<std::pair<int, int>>;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ember-screen-pages-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    FileUtils::shared().setSearchPaths({dir.string()});
    auto writePng = [&](const std::string& name, int side, Color4B c) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        std::ofstream(dir / name, std::ios::binary) << encodePng(side, side, rgba.data());
    };
    for (int i = 0; i < 6; ++i) writePng("a" + std::to_string(i) + ".png", 200, {255, 0, 0, 255});
    for (int i = 0; i < 6; ++i) writePng("b" + std::to_string(i) + ".png", 200, {0, 0, 255, 255});
    writePng("both.png", 16, {0, 255, 0, 255});
    writePng("kept.png", 16, {255, 255, 0, 255});
    TexturePtr both = TextureCache::shared().addImage("both.png");
    TexturePtr kept;  // held past its screen, as a request still out may hold a layer
    auto show = [&](char screen) {
        r().screenChangeBegins();
        std::vector<TexturePtr> images;
        for (int i = 0; i < 6; ++i) images.push_back(TextureCache::shared().addImage(screen + std::to_string(i) + ".png"));
        if (screen == 'a' && !kept) images.push_back(kept = TextureCache::shared().addImage("kept.png"));
        r().beginFrame({0, 0, 0, 1});
        for (auto& t : images) drawAt(r(), *t, Rect(40, 40, 20, 20));
        drawAt(r(), *both, Rect(0, 0, 16, 16));
        r().endFrame();
        images.clear();
        TextureCache::shared().removeUnusedTextures();  // the outgoing screen's images go
        r().screenChangeEnded();
    };
    show('a');
    const Sizes onA = r().atlasPageSizes();
    for (char screen : {'b', 'a', 'b', 'a'}) {
        SCOPED_TRACE(screen);
        show(screen);
        EXPECT_EQ(r().atlasPageSizes(), onA) << "the pages of the screens before are held beside";
    }
    r().beginFrame({0, 0, 0, 1});
    drawAt(r(), *both, Rect(0, 0, 16, 16));
    r().endFrame();
    EXPECT_TRUE(near(read().at(8, 8), {0, 255, 0, 255})) << "the image both screens show moved with them";
    both.reset();
    kept.reset();
    TextureCache::shared().removeAll();
    FileUtils::shared().setSearchPaths({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ember::test
