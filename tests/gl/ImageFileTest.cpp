// Frames written as PNG and JPEG files and read back.
#include <SDL_image.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GlTestSupport.h"
#include "engine/base/Log.h"
#include "engine/gl/ImageFile.h"

namespace ember::test {
namespace {

// Saves a rendered frame through screenshot(), loads it again with SDL_image and compares size and
// pixels, then checks that failed writes return false, log a line and leave no file. Each test
// works in a temporary directory that SetUp makes and TearDown deletes with everything in it.
class ImageFiles : public HeadlessFrame {
protected:
    void SetUp() override {
        // A skip in the base returns only from the base's SetUp, so the directory is made either
        // way.
        HeadlessFrame::SetUp();
        dir = std::filesystem::temp_directory_path() / ("gl_tests_images_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Left half red, right half white.
    void drawHalves() {
        r().beginFrame({1, 1, 1, 1});
        Quad q = rectQuad(Rect(0, 0, 45, 160), {255, 0, 0, 255});
        r().drawQuads(nullptr, &q, 1, Blend::Alpha);
        r().endFrame();
    }
    static Color4B pixel(SDL_Surface* s, int x, int yFromTop) {
        // Loaded files may have other layouts; RGBA32 puts the bytes in the order R, G, B, A on
        // any machine.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        // Rows are pitch bytes apart, which can be more than 4 * width.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
        Color4B c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }
    std::filesystem::path dir;
};

TEST_F(ImageFiles, FrameIsWrittenAsPngAndJpegAndReadsBack) {
    drawHalves();
    struct Case { const char* name; int tolerance; };
    // PNG is lossless and must match exactly; JPEG is not.
    for (Case c : {Case{"frame.png", 0}, Case{"frame.JPG", 12}}) {
        std::string path = (dir / c.name).string();
        ASSERT_TRUE(gl->screenshot(path)) << c.name;
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr) << c.name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, kW);
        EXPECT_EQ(s->h, kH);
        EXPECT_TRUE(near(pixel(s, 10, 10), {255, 0, 0, 255}, c.tolerance)) << c.name;
        EXPECT_TRUE(near(pixel(s, 80, 150), {255, 255, 255, 255}, c.tolerance)) << c.name;
        SDL_FreeSurface(s);
    }
    // The JPEG really is one, whatever its name's case.
    std::string jpg = (dir / "frame.JPG").string();
    // IMG_isJPG looks at the content, not the name.
    SDL_RWops* rw = SDL_RWFromFile(jpg.c_str(), "rb");
    EXPECT_TRUE(IMG_isJPG(rw));
    SDL_RWclose(rw);
}

TEST_F(ImageFiles, UnwritablePlaceOrWrongSizeFailsWithOneLogLine) {
    setLogEcho(false);
    clearCapturedLog();
    EXPECT_FALSE(gl->screenshot((dir / "missing-dir" / "frame.png").string()));
    // A 4x4 image needs 64 bytes, not 10.
    EXPECT_FALSE(writeImage((dir / "short.png").string(), 4, 4, std::vector<uint8_t>(10), ImageFormat::Png));
    setLogEcho(true);
    EXPECT_EQ(capturedLog().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "short.png"));
}

// A write that fails part way (a full disk: here the process's file size limit, which fails the
// write as a full disk does) leaves the picture from before under the name, or none, and no
// temporary file beside it.
TEST_F(ImageFiles, FailedWriteKeepsThePictureFromBeforeAndLeavesNoPart) {
    drawHalves();
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path kept = dir / "screenshot.jpg", fresh = dir / "never.jpg";
    ASSERT_TRUE(gl->screenshot(kept.string()));
    const std::string before = read(kept);
    ASSERT_GT(before.size(), 64u);
    // Another frame, so that a torn write would show.
    r().beginFrame({0, 0, 1, 1});
    r().endFrame();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    setLogEcho(false);
    clearCapturedLog();
    const bool wroteKept = gl->screenshot(kept.string()), wroteFresh = gl->screenshot(fresh.string());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    setLogEcho(true);
    EXPECT_FALSE(wroteKept);
    EXPECT_FALSE(wroteFresh);
    EXPECT_EQ(capturedLog().size(), 2u);
    EXPECT_EQ(read(kept), before);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entry.path() == kept) << "left behind: " << entry.path();
}

}  // namespace
}  // namespace ember::test
