// ParticleSystem: loading (description and texture), emission, simulation, drawing.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace ember {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Uniform in [-1, 1].
float randomMinus1To1() { return static_cast<float>(randomU32() / 4294967295.0 * 2.0 - 1.0); }

// Colours are kept as floats that may run past either end, so this is applied both when a particle
// is born and when it is drawn.
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a path without a slash gives the empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The description's own texture file if it can be found, else its embedded image (decoded once
// and kept in the texture cache, so the same description loaded again shares it and a lost GL
// context re-uploads it with every other texture).
TexturePtr loadTexture(const ParticleConfig& c, const std::string& directory, const std::string& name) {
    auto& files = FileUtils::shared();
    auto& cache = TextureCache::shared();
    if (!c.textureFileName.empty()) {
        // Beside the description first; by its plain name when that is the same file, so that
        // sprites asking for the image by name share the cached texture.
        std::string beside = directory + c.textureFileName;
        std::string found = files.fullPathForFilename(c.textureFileName);
        // The neighbour gets its own key only when the plain name resolves to a different file.
        // With directory "fx/" and "a.png" resolving to "fx/a.png", the key is "a.png".
        bool ownCopy = !directory.empty() && beside != found && files.isFileExist(beside);
        std::string key = ownCopy ? beside : (found.empty() ? std::string() : c.textureFileName);
        // An image that is found but yields no texture falls through to the embedded one.
        if (!key.empty())
            if (TexturePtr t = cache.addImage(key)) return t;
    }
    if (!c.textureImageData.empty()) {
        // The description's name is part of the key, so two descriptions that give the same
        // texture file name but embed different images do not share an entry.
        std::string key = name + "#" + c.textureFileName;
        if (TexturePtr t = cache.textureForKey(key)) return t;
        std::optional<std::string> bytes =
            c.textureImageDataIsBase64 ? decodeBase64(c.textureImageData) : std::optional(c.textureImageData);
        // Plain image bytes pass through unchanged, so compressed and uncompressed images take the
        // same path.
        if (bytes) bytes = inflateIfCompressed(*bytes);
        TexturePtr t = bytes ? TextureCache::decode(key, *bytes) : nullptr;
        if (t) {
            cache.addTexture(key, t);
            return t;
        }
        logFormat("ember: particle description %s: its embedded texture cannot be decoded", name.c_str());
        return nullptr;
    }
    logFormat("ember: particle description %s: no texture found (%s); particles drawn as squares", name.c_str(),
              c.textureFileName.c_str());
    return nullptr;
}

}  // namespace

// ---- loading ----

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    PlistValue root = readPlistValue(plistFile);  // logs when missing or malformed
    ParticleConfig config;
    // Without a dictionary the default config is used, whose particle count of 0 means no pool, no
    // texture and no emission. The caller still gets a valid node.
    bool usable = root.asDict() != nullptr;
    if (usable) config = particleConfigFromPlist(root, plistFile);
    else logFormat("ember: particle description %s is not usable; the system emits nothing", plistFile.c_str());
    std::string fullPath = FileUtils::shared().fullPathForFilename(plistFile);
    auto system = std::make_shared<ParticleSystem>();
    if (!system->initWithConfig(config, usable ? directoryOf(fullPath) : std::string(), plistFile)) return nullptr;
    return system;
}

// For a config that did not come from a file. The directory is put straight before the texture
// file name, so it needs its trailing slash; the name serves log lines and the embedded texture's
// cache key.
std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                                 const std::string& directory,
                                                                 const std::string& name) {
    auto system = std::make_shared<ParticleSystem>();
    if (!system->initWithConfig(config, directory, name)) return nullptr;
    return system;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& directory,
                                    const std::string& name) {
    if (!Node::init()) return false;
    config_ = config;
    // Repeated here because createWithConfig() accepts a config that particleConfigFromPlist()
    // never limited.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    if (!config_.blend.valid()) {
        logFormat("ember: particle system %s: its blend factors are not GL blend factors; alpha blending used",
                  name.c_str());
        config_.blend = Blend::Alpha;
    }
    fileName_ = name;
    // The pool is sized once. Living particles fill the slots below count_, and what lies above is
    // stale data.
    particles_.resize(static_cast<size_t>(config_.maxParticles));
    // draw() adds one quad per living particle, so this capacity is enough for every frame.
    quads_.reserve(particles_.size());
    // The description's source position is where the emitter stands until the game moves it.
    setPosition(config_.sourcePosition);
    if (config_.maxParticles > 0) texture_ = loadTexture(config_, directory, name);
    scheduleUpdate();
    return true;
}

// ---- emission ----

void ParticleSystem::stopSystem() {
    // Ends emission only: particles already alive keep moving in update() until their time runs
    // out.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Tested before the count is cleared, since only a system that was showing particles looks
    // different afterwards.
    if (count_ > 0) changed();
    count_ = 0;
}

Vec2 ParticleSystem::emitterWorldOrigin() const { return convertToWorldSpace({0, 0}); }

// The caller must make sure that count_ is below the pool size; the slot is taken without a check.
// Each field that the current mode reads is set again, because the slot may hold a dead particle's
// values.
void ParticleSystem::emitOne() {
    changed();
    const ParticleConfig& c = config_;
    Particle& p = particles_[count_++];
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * randomMinus1To1());
    // Only the divisor is floored. A particle with a lifetime of 0 gets finite rates and is
    // removed by the simulation loop of the same update.
    float ttl = std::max(p.timeToLive, 1e-6f);
    // An offset from the emitter, not a place in the world; draw() adds the anchor point.
    p.pos = {c.sourcePositionVar.x * randomMinus1To1(), c.sourcePositionVar.y * randomMinus1To1()};

    auto vary = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
                       clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
    };
    Color4F start = vary(c.startColor, c.startColorVar), end = vary(c.endColor, c.endColorVar);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 2 s gives -0.5.
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};

    p.size = std::max(0.f, c.startSize + c.startSizeVar * randomMinus1To1());
    p.deltaSize = c.endSize == -1 ? 0 : (std::max(0.f, c.endSize + c.endSizeVar * randomMinus1To1()) - p.size) / ttl;
    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // The remaining position type leaves startPos as it was, since draw() does not read it then.
    if (positionType_ == ParticlePositionType::Free) p.startPos = emitterWorldOrigin();
    else if (positionType_ == ParticlePositionType::Relative) p.startPos = getPosition();

    float angle = (c.angle + c.angleVar * randomMinus1To1()) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // As with the end size, -1 is a marker and not a length, and the variance is ignored with
        // it.
        p.deltaRadius = c.endRadius == -1 ? 0 : (endRadius - startRadius) / ttl;
        p.angle = angle;
        // Holds radians per second despite its name, to match p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
    }
}

// ---- simulation ----

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    // Living particles move every frame; the frame after the last one dies clears it away.
    if (count_ > 0) changed();
    const ParticleConfig& c = config_;
    if (active_) {
        float rate = c.emissionRate();
        if (rate > 0) {
            float interval = 1.f / rate;
            // Time is not saved up while the pool is full; otherwise freed slots would be refilled
            // in a burst.
            if (count_ < particles_.size()) emitCounter_ += dt;
            // The remainder carries over to the next frame. With 100 particles living 2 s the
            // interval is 0.02, so a frame of 0.05 s emits two and keeps 0.01.
            while (count_ < particles_.size() && emitCounter_ > interval) {
                emitOne();
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that passes the duration still emits its share.
        if (c.duration >= 0 && c.duration < elapsed_) stopSystem();  // negative: for ever
    }

    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The index stays put because the particle moved in has not been aged yet. Removal
            // therefore changes the drawing order.
            p = particles_[--count_];  // the last living particle takes the slot
            continue;
        }
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial;
            // A particle exactly on the emitter has no outward direction, and normalising it would
            // divide by zero.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos * (1.f / p.pos.length());
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1)
            // before scaling.
            Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            Vec2 accel = radial * p.radialAccel + tangential + c.gravity;
            // Velocity is updated before position. From rest with gravity -100 and dt 0.1, the
            // first step gives a speed of -10 and a move of -1.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, replacing the random offset given at
            // birth. The minus signs put angle 0 on the left: radius 10 gives (-10, 0).
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // A negative size would turn the quad inside out, so shrinking stops at 0.
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// ---- drawing ----

void ParticleSystem::draw(Renderer& renderer, const Affine& world) {
    if (count_ == 0) return;
    // Particles are placed in the world from an anchor point plus an offset that turns and
    // scales with the node: Free ones from where they were emitted, Grouped ones from the node.
    Affine linear = world;
    // Dropping the translation leaves turn and scale only; the move comes from the anchor, which
    // must not be applied twice.
    linear.tx = linear.ty = 0;
    Vec2 nodeOrigin = world.apply({0, 0});
    Vec2 nodePosition = getPosition();

    uint8_t opacity = getDisplayedOpacity();
    Color3B tint = getDisplayedColor();
    // Scales by the node's own tint or opacity: 0.5 with 200 gives 100. The clamp keeps the
    // product within a byte.
    auto channel = [](float v, uint8_t node) {
        return static_cast<uint8_t>(std::lround(clamp01(v) * node));
    };

    quads_.clear();
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        Vec2 base = nodeOrigin;
        if (positionType_ == ParticlePositionType::Free) base = p.startPos;
        else if (positionType_ == ParticlePositionType::Relative) base = nodeOrigin - (nodePosition - p.startPos);

        float h = p.size / 2;
        float a = -p.rotation * kDegToRad;  // clockwise degrees
        float cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](float x, float y) {
            // The corner turns about the particle's centre first, and the node's turn and scale
            // then act on the offset and the corner together.
            Vec2 local{p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs};
            return base + linear.apply(local);
        };
        Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                      channel(p.color.a, opacity)};
        Vec2 bl = corner(-h, -h), br = corner(h, -h), tl = corner(-h, h), tr = corner(h, h);
        // The vertical texture coordinate is 1 at the bottom corners and 0 at the top, so the
        // image's first row is drawn uppermost.
        quads_.push_back({{bl.x, bl.y, 0, 1, color}, {br.x, br.y, 1, 1, color},
                          {tl.x, tl.y, 0, 0, color}, {tr.x, tr.y, 1, 0, color}});
    }
    // The texture is null when none could be loaded. All particles go out in one call with one
    // texture and one blend pair.
    renderer.drawQuads(texture_.get(), quads_.data(), quads_.size(), config_.blend);
}

}  // namespace ember
