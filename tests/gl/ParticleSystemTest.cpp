// Particle systems loaded from description files written here (with an embedded gzip+base64
// texture), their emission over time, stop/reset, position types and the two emitter modes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/gl/ImageFile.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "kit/EmbeddedTexture.h"

namespace ember::test {
namespace {

// Records what a node submits, so positions can be checked without a GPU.
class QuadRecorder final : public Renderer {
public:
    // Forgets the quads of the frame before, but texture and blend keep their last values until
    // the next draw.
    void beginFrame(const Color4F&) override { quads.clear(); }
    // Quads from all calls are collected by copy, whereas texture and blend describe only the
    // latest call. The texture pointer is borrowed and must not be used after its owner is gone.
    void drawQuads(const Texture* t, const Quad* q, size_t n, Blend b) override {
        quads.insert(quads.end(), q, q + n);
        texture = t;
        blend = b;
    }
    // Clips are ignored, so the recorded quads are whole even where a real renderer would cut
    // them.
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    // The midpoint of two opposite corners, which also holds for a rotated quad. The index is not
    // checked, so tests first assert that there are quads.
    Vec2 centre(size_t i) const { return {(quads[i].bl.x + quads[i].tr.x) / 2, (quads[i].bl.y + quads[i].tr.y) / 2}; }
    std::vector<Quad> quads;
    const Texture* texture = nullptr;
    Blend blend = Blend::Alpha;
};

class ParticleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes every run emit the same particles.
        seedRandom(7);
        setLogEcho(false);  // descriptions without textures say so; expected here
        dir = std::filesystem::temp_directory_path() / ("gl_tests_particles_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Lets the tests name their descriptions and images without a path.
        FileUtils::shared().addSearchPath(dir.string() + "/");
    }
    void TearDown() override {
        // The cache is shared by the whole process: a texture left in it could be handed to a
        // later test that uses the same name.
        TextureCache::shared().removeAll();
        std::filesystem::remove_all(dir);
        // The random source and the log echo are global too, so both are put back for the tests
        // that follow.
        useSystemRandom();
        setLogEcho(true);
    }

    // A description with the given <key>value</key> lines; the rest keep their defaults.
    void writePlist(const std::string& name, const std::string& entries) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test loads it.
        std::ofstream(dir / name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<plist version=\"1.0\"><dict>\n"
                                  << entries << "</dict></plist>\n";
    }
    // Whole numbers are written as reals too: 770 becomes 770.000000, and the loader has to accept
    // that for modes and blend factors.
    static std::string real(const char* key, double v) {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>\n";
    }
    // The value is not escaped, so it must not contain < or &.
    static std::string text(const char* key, const std::string& v) {
        return std::string("<key>") + key + "</key><string>" + v + "</string>\n";
    }
    // A 2x2 PNG, embedded as the asset maker embeds the fireworks' spark.
    std::string embeddedTexture() {
        // Four RGBA pixels with every byte 255: opaque white.
        std::vector<uint8_t> px(2 * 2 * 4, 255);
        std::string png = (dir / "embedded.png").string();
        EXPECT_TRUE(writeImage(png, 2, 2, px, ImageFormat::Png));
        std::ifstream in(png, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(png);  // only the embedded copy is left
        return assets::embedTexture(bytes);
    }
    // Emitting at a fixed position with no motion unless a case asks for it.
    static std::string steady(int maxParticles, double life, double duration) {
        // The emission rate follows from the first two values, maxParticles / life; a duration of
        // -1 emits without end.
        return real("maxParticles", maxParticles) + real("particleLifespan", life) + real("duration", duration) +
               real("startParticleSize", 4) + real("startColorAlpha", 1) + real("finishColorAlpha", 1);
    }
    // Runs whole steps of 1/60 s. Rounding matters: 59/60 s times 60 may come out just under 59 as
    // a float, and cutting it off would lose a step.
    static void run(ParticleSystem& p, float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) p.update(1.f / 60);
    }
    std::filesystem::path dir;
};

TEST_F(ParticleFiles, LoadsKeysAndTheEmbeddedGzipBase64Texture) {
    // Emitter type 1 is radius mode, and 770 with 1 is the additive pair. The named texture file
    // does not exist, so the loader has to fall back on the embedded copy.
    writePlist("fw.plist", steady(40, 2, -1) + real("emitterType", 1) + real("blendFuncSource", 770) +
                               real("blendFuncDestination", 1) + real("sourcePositionx", 120) +
                               real("sourcePositiony", 300) + text("textureFileName", "not-shipped.png") +
                               text("textureImageData", embeddedTexture()));
    auto p = ParticleSystem::create("fw.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->kindName(), "Particles");
    EXPECT_EQ(p->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20.f);  // maxParticles / particleLifespan
    EXPECT_EQ(p->config().mode, EmitterMode::Radius);
    EXPECT_EQ(p->config().blend, Blend::Additive);
    EXPECT_EQ(p->getPosition(), Vec2(120, 300));
    ASSERT_NE(p->getTexture(), nullptr);
    // The embedded image is 2 pixels wide, so this shows that it was really decoded.
    EXPECT_EQ(p->getTexture()->width, 2);
    // Loading the same description again shares the decoded texture.
    EXPECT_EQ(ParticleSystem::create("fw.plist")->getTexture(), p->getTexture());
}

TEST_F(ParticleFiles, TextureFileBesideTheDescriptionIsSharedWithSpritesOfThatName) {
    // Made 4x4 so that its width tells it from the embedded 2x2 image when both are offered.
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    ASSERT_TRUE(writeImage((dir / "spark.png").string(), 4, 4, px, ImageFormat::Png));
    writePlist("file.plist", steady(10, 1, -1) + text("textureFileName", "spark.png") +
                                 text("textureImageData", embeddedTexture()));
    auto p = ParticleSystem::create("file.plist");
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->width, 4);  // the file wins over the embedded 2x2 copy
    // Compares pointers: the particle system and a sprite loading that name get one and the same
    // texture.
    EXPECT_EQ(p->getTexture(), TextureCache::shared().addImage("spark.png"));
}

struct EmissionCase {
    const char* name;
    // Seconds of emission; -1 means it never ends.
    double duration;
    float seconds;
    // Compared with a tolerance of 2.
    int expectedAlive;
    bool expectedActive;
};

class ParticleEmission : public ParticleFiles, public ::testing::WithParamInterface<EmissionCase> {};

// 100 particles living 2 s: 50 emitted a second.
TEST_P(ParticleEmission, AliveCountFollowsRateDurationAndLife) {
    const EmissionCase& c = GetParam();
    writePlist("e.plist", steady(100, 2, c.duration));
    auto p = ParticleSystem::create("e.plist");
    // Simulated time only, so the result does not depend on the machine's speed.
    run(*p, c.seconds);
    // Emission and expiry run on whole steps of 1/60 s: a full pool hovers just under its size.
    EXPECT_NEAR(p->getParticleCount(), c.expectedAlive, 2) << c.name;
    EXPECT_EQ(p->isActive(), c.expectedActive) << c.name;
}

// At 50 a second, half a second gives 25. After 4 s 200 would have been emitted, but the pool
// holds 100. With a duration of 0.5 s, 25 are out and still alive at 1 s; the last of them dies at
// about 2.5 s, so at 3 s none is left.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmission,
                         ::testing::Values(EmissionCase{"forever_half_second", -1, 0.5f, 25, true},
                                           EmissionCase{"forever_pool_full", -1, 4.f, 100, true},
                                           EmissionCase{"stopped_after_duration", 0.5, 1.f, 25, false},
                                           EmissionCase{"all_lived_out", 0.5, 3.f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleFiles, StopKeepsParticlesAndResetClearsAndEmitsAgain) {
    writePlist("s.plist", steady(100, 2, -1));
    auto p = ParticleSystem::create("s.plist");
    run(*p, 0.5f);
    int alive = p->getParticleCount();
    p->stopSystem();
    // The oldest particle is now 1 s old and lives for 2 s, so none can expire and the count must
    // stay exactly the same.
    run(*p, 0.5f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), alive);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Checked before any further step: the reset itself clears the particles instead of letting
    // them live out.
    EXPECT_EQ(p->getParticleCount(), 0);
    run(*p, 0.2f);
    // 0.2 s at 50 a second makes 10.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
}

TEST_F(ParticleFiles, FreeParticlesStayWhereEmittedAndGroupedOnesFollowTheNode) {
    // 10 particles living 10 s means one a second, so the 1.1 s below are enough for the first.
    writePlist("m.plist", steady(10, 10, -1));
    for (auto type : {ParticlePositionType::Free, ParticlePositionType::Grouped}) {
        auto p = ParticleSystem::create("m.plist");
        p->setPositionType(type);
        p->setPosition(100, 100);
        run(*p, 1.1f);  // the first particle is out
        // The node moves after the particle is out, with no update in between. The free particle
        // is expected at the old x of 100, the grouped one at 200.
        p->setPosition(200, 100);
        QuadRecorder rec;
        rec.beginFrame({});
        // With an identity parent transform, the recorded positions come from the node and its
        // particles alone.
        p->visit(rec, Affine::identity());
        ASSERT_FALSE(rec.quads.empty());
        float expectedX = type == ParticlePositionType::Free ? 100.f : 200.f;
        EXPECT_NEAR(rec.centre(0).x, expectedX, 1e-3) << (type == ParticlePositionType::Free ? "free" : "grouped");
        EXPECT_NEAR(rec.quads[0].tr.x - rec.quads[0].bl.x, 4, 1e-3);  // startParticleSize
    }
}

struct MotionCase {
    const char* name;
    // Extra description lines, added to those common to all cases.
    std::string keys;
    Vec2 expectedOffset;  // from the emitter after 1 s
};

TEST_F(ParticleFiles, GravityAndRadiusModesMoveParticlesTheirWay) {
    // Angles run anticlockwise from the right: 90 degrees at 60 units a second ends 60 units up
    // after 1 s. In radius mode equal radii keep the distance at 50, and angle 0 puts the particle
    // left of the emitter, hence -50.
    const MotionCase cases[] = {
        {"speed along 90 degrees goes up", real("speed", 60) + real("angle", 90), {0, 60}},
        {"speed along 0 degrees goes right", real("speed", 60) + real("angle", 0), {60, 0}},
        {"radius mode sits on its circle", real("emitterType", 1) + real("maxRadius", 50) + real("minRadius", 50) +
                                               real("angle", 0),
         {-50, 0}},
    };
    for (const MotionCase& c : cases) {
        // 120 particles living 1.2 s: 100 a second, so the first comes out on the first step.
        writePlist("g.plist", real("maxParticles", 120) + real("particleLifespan", 1.2) + real("duration", -1) +
                                  real("startParticleSize", 2) + c.keys);
        auto p = ParticleSystem::create("g.plist");
        p->setPositionType(ParticlePositionType::Grouped);
        p->setPosition(0, 0);
        // At 100 a second, 1/60 s is worth 1.67 particles, so exactly one is out after this step.
        p->update(1.f / 60);
        ASSERT_EQ(p->getParticleCount(), 1) << c.name;
        // Stopping here keeps that particle the only one, so that quad 0 is certain to be it.
        p->stopSystem();
        // Together with the first step this makes 60 steps, or 1 s, still within the particle's
        // life of 1.2 s.
        run(*p, 59.f / 60);
        QuadRecorder rec;
        rec.beginFrame({});
        p->visit(rec, Affine::identity());
        ASSERT_EQ(rec.quads.size(), 1u) << c.name;
        // At 60 units a second a step moves 1 unit, so a tolerance of 0.5 still notices a step too
        // many or too few.
        EXPECT_NEAR(rec.centre(0).x, c.expectedOffset.x, 0.5) << c.name;
        EXPECT_NEAR(rec.centre(0).y, c.expectedOffset.y, 0.5) << c.name;
    }
}

TEST_F(ParticleFiles, BadFilesGiveASystemThatEmitsNothingOrDrawsUntextured) {
    clearCapturedLog();
    // The file ends in the middle of the dictionary, so it cannot be parsed.
    std::ofstream(dir / "broken.plist") << "<plist><dict><key>maxParticles</key>";
    writePlist("badtex.plist", steady(10, 1, -1) + text("textureImageData", "!!not base64!!"));
    auto missing = ParticleSystem::create("no-such.plist");
    auto broken = ParticleSystem::create("broken.plist");
    auto badTexture = ParticleSystem::create("badtex.plist");
    // Neither a missing nor a broken description gives a null pointer: callers get a system they
    // can update as usual, just without particles.
    for (const auto& p : {missing, broken}) {
        ASSERT_NE(p, nullptr);
        run(*p, 1);
        EXPECT_EQ(p->getParticleCount(), 0);
    }
    ASSERT_NE(badTexture, nullptr);
    // Only the texture is lost; the rest of the description still applies and particles come out
    // below.
    EXPECT_EQ(badTexture->getTexture(), nullptr);
    run(*badTexture, 0.5f);
    EXPECT_GT(badTexture->getParticleCount(), 0);
    EXPECT_FALSE(capturedLog().empty());
}

// The blend pair a description asks for reaches the renderer as written (the GL renderer makes
// it premultiplied); a value no GL factor has logs one line naming the file and draws as alpha.
TEST_F(ParticleFiles, BlendPairsReachTheRendererAsWrittenAndBadOnesFallBackToAlpha) {
    using F = BlendFactor;
    // Takes the values as ready-made XML, so a case can choose the element type as well as the
    // number.
    auto pair = [](const std::string& src, const std::string& dst) {
        return "<key>blendFuncSource</key>" + src + "\n<key>blendFuncDestination</key>" + dst + "\n";
    };
    // Writes decimal numbers: 0x306 goes into the file as 774.
    auto integers = [&](int src, int dst) {
        return pair("<integer>" + std::to_string(src) + "</integer>", "<integer>" + std::to_string(dst) + "</integer>");
    };
    struct Case {
        const char* name;
        std::string keys;
        Blend expected;
        // Whether a line about the blend factors is expected in the log.
        bool logged;
    };
    // 770 and 771 are SRC_ALPHA and ONE_MINUS_SRC_ALPHA, the alpha pair. A missing key takes its
    // half from that pair, so a lone destination of 1 gives additive. A bad value in either place
    // turns the whole pair into alpha: 770 with 5 does not keep its valid half. 0x10303 cut to 16
    // bits would be the valid 0x303, so the range has to be checked before any narrowing.
    std::vector<Case> cases = {
        {"alpha", integers(770, 771), Blend::Alpha, false},
        {"alpha for premultiplied art", integers(1, 771), {F::One, F::OneMinusSrcAlpha}, false},
        {"additive, as the fireworks", integers(770, 1), Blend::Additive, false},
        {"one one", integers(1, 1), {F::One, F::One}, false},
        {"multiply", integers(0x306, 0), {F::DstColor, F::Zero}, false},
        {"multiply keeping what is transparent", integers(0x306, 0x303), {F::DstColor, F::OneMinusSrcAlpha}, false},
        {"screen", integers(1, 0x301), {F::One, F::OneMinusSrcColor}, false},
        {"reals as editors write them", real("blendFuncSource", 0x304) + real("blendFuncDestination", 0x305),
         {F::DstAlpha, F::OneMinusDstAlpha}, false},
        {"numeric text", pair("<string>775</string>", "<string>0x300</string>"), {F::OneMinusDstColor, F::SrcColor},
         false},
        {"neither key: alpha", "", Blend::Alpha, false},
        {"only a destination of ONE: additive", real("blendFuncDestination", 1), Blend::Additive, false},
        {"only a source", real("blendFuncSource", 1), {F::One, F::OneMinusSrcAlpha}, false},
        {"no such factor", integers(770, 5), Blend::Alpha, true},
        {"SRC_ALPHA_SATURATE, which is not taken", integers(0x308, 1), Blend::Alpha, true},
        {"negative", integers(-1, 771), Blend::Alpha, true},
        {"a factor plus 65536", integers(1, 0x10303), Blend::Alpha, true},
        {"fractional", real("blendFuncSource", 770.5) + real("blendFuncDestination", 1), Blend::Alpha, true},
        {"huge", real("blendFuncSource", 1e30) + real("blendFuncDestination", 1), Blend::Alpha, true},
        {"text", pair("<string>ONE</string>", "<integer>1</integer>"), Blend::Alpha, true},
        {"an array", pair("<array><integer>1</integer></array>", "<integer>1</integer>"), Blend::Alpha, true},
    };
    for (const Case& c : cases) {
        writePlist("blend.plist", steady(60, 1, -1) + c.keys);
        // Drops the lines of the case before, so that each case counts only its own.
        clearCapturedLog();
        auto p = ParticleSystem::create("blend.plist");
        ASSERT_NE(p, nullptr) << c.name;
        // At 60 a second, 0.1 s is worth about six particles, so there is something to draw.
        p->update(0.1f);
        QuadRecorder rec;
        rec.beginFrame({});
        p->visit(rec, Affine::identity());
        // The recorder starts out with the alpha blend. If nothing were drawn, the cases that
        // expect alpha would pass without testing anything.
        ASSERT_FALSE(rec.quads.empty()) << c.name;
        EXPECT_TRUE(rec.blend == c.expected) << c.name << ": got " << static_cast<int>(rec.blend.src) << "/"
                                             << static_cast<int>(rec.blend.dst);
        std::vector<std::string> blendLines;
        // These descriptions have no texture, which is logged as well, so only the lines about
        // blend factors are picked out.
        for (const std::string& line : capturedLog())
            if (line.find("blend factors") != std::string::npos) blendLines.push_back(line);
        if (c.logged) {
            // Must be an ASSERT, as the next check reads the first line.
            ASSERT_EQ(blendLines.size(), 1u) << c.name;
            EXPECT_NE(blendLines[0].find("blend.plist"), std::string::npos) << blendLines[0];
        } else {
            // The message is built only on failure, when there is a first line to show.
            EXPECT_TRUE(blendLines.empty()) << c.name << ": " << blendLines[0];
        }
    }
}

// Each factor in either place, and a system made in code with a pair no GL factor has.
TEST_F(ParticleFiles, EveryFactorIsKeptInEitherPlaceAndConfigsMadeInCodeAreCheckedToo) {
    const int factors[] = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307};
    for (size_t i = 0; i < std::size(factors); ++i) {
        // The destination runs three places ahead and wraps round, so each of the ten factors is
        // used once as source and once as destination: 0x306 at index 8 is paired with index 1,
        // which is 1.
        int src = factors[i], dst = factors[(i + 3) % std::size(factors)];
        writePlist("each.plist", steady(60, 1, -1) + real("blendFuncSource", src) + real("blendFuncDestination", dst));
        auto p = ParticleSystem::create("each.plist");
        EXPECT_EQ(static_cast<int>(p->config().blend.src), src);
        EXPECT_EQ(static_cast<int>(p->config().blend.dst), dst);
    }
    ParticleConfig c;
    c.maxParticles = 60;
    c.life = 1;
    c.startSize = 4;
    // The source is valid and only the destination is not, yet the whole pair is expected to
    // become alpha.
    c.blend = {BlendFactor::SrcAlpha, static_cast<BlendFactor>(0x309)};
    clearCapturedLog();
    // With no description file to name, the log line has to carry the last argument instead.
    auto p = ParticleSystem::createWithConfig(c, "", "made-in-code");
    EXPECT_TRUE(p->config().blend == Blend::Alpha);
    bool named = false;
    for (const std::string& line : capturedLog()) named |= line.find("made-in-code") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(EmbeddedImage, Base64AndInflateHandleTheFormsEditorsWrite) {
    EXPECT_EQ(decodeBase64("aGVsbG8="), "hello");
    EXPECT_EQ(decodeBase64("aGVs\nbG8"), "hello");  // line breaks, no padding
    // Anything after the padding makes the whole text invalid, just like a character outside the
    // alphabet in the next check.
    EXPECT_EQ(decodeBase64("aGVsbG8=x"), std::nullopt);
    EXPECT_EQ(decodeBase64("a*b"), std::nullopt);
    std::string payload(5000, 'x');
    EXPECT_EQ(inflateIfCompressed(assets::gzipBytes(payload)), payload);
    // Does not start with the gzip signature 1F 8B, so it has to come back untouched.
    std::string raw = "\x89PNG....";
    EXPECT_EQ(inflateIfCompressed(raw), raw);  // not compressed: as it is
    // A gzip header takes 10 bytes, so only 2 bytes of compressed data are left and the stream
    // cannot end properly.
    std::string cut = assets::gzipBytes(payload).substr(0, 12);
    EXPECT_EQ(inflateIfCompressed(cut), std::nullopt);
    // 5000 bytes against a limit of 100: the result is nothing at all, not the first 100 bytes.
    EXPECT_EQ(inflateIfCompressed(assets::gzipBytes(payload), 100), std::nullopt);  // beyond the limit
}

}  // namespace
}  // namespace ember::test
