// A particle system node: emits textured square particles as its description says and draws
// them all as one batch of quads.
//
// Emission: maxParticles / particleLifespan particles a second, for `duration` seconds (-1: for
// ever); when the duration is over the system stops emitting and the living particles play out.
// The pool is sized once from maxParticles: the simulation costs the same per particle every
// frame and allocates nothing after loading.
//
// Position types: Free particles stay where they were emitted in the world when the node moves
// (a trail); Grouped particles move with the node; Relative particles follow the node's parent.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace ember {

enum class ParticlePositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
public:
    // Loads a particle description file found through the file search path. A missing or
    // malformed file logs one line and gives a system that emits nothing (never null), so
    // the game goes on without the effect.
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    // From an already read description; textures named in it are looked up beside `directory`
    // first, then through the search path.
    static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config,
                                                            const std::string& directory = {},
                                                            const std::string& name = {});

    const char* kindName() const override { return "Particles"; }
    const std::string& fileName() const { return fileName_; }

    // Stops emitting; the particles already out live on.
    void stopSystem();
    // Emits again from the start of the duration; the particles alive are cleared.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(count_); }
    int getTotalParticles() const { return config_.maxParticles; }
    float getEmissionRate() const { return config_.emissionRate(); }

    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setPositionType(ParticlePositionType t) {
        if (setIfChanged(positionType_, t)) changed();
    }
    ParticlePositionType getPositionType() const { return positionType_; }

    const ParticleConfig& config() const { return config_; }
    const TexturePtr& getTexture() const { return texture_; }
    void setTexture(TexturePtr texture) {
        texture_ = std::move(texture);
        changed();
    }

    void update(float dt) override;
    // Every frame while it emits or particles live; a spent system waits for a reset.
    float nextUpdateIn() const override { return active_ || count_ > 0 ? 0.f : -1.f; }
    void draw(Renderer& renderer, const Affine& world) override;

    // One particle's state. pos is relative to the emitter at the moment of emission.
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, timeToLive;
        Vec2 dir;                                   // gravity mode: velocity
        float radialAccel, tangentialAccel;         // gravity mode
        float angle, degreesPerSecond, radius, deltaRadius;  // radius mode (radians)
    };

    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, const std::string& directory, const std::string& name);

private:
    void emitOne();
    Vec2 emitterWorldOrigin() const;

    ParticleConfig config_;
    std::string fileName_;
    TexturePtr texture_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool active_ = true;
    float elapsed_ = 0, emitCounter_ = 0;
    std::vector<Particle> particles_;  // sized to maxParticles once; the first count_ are alive
    size_t count_ = 0;
    std::vector<Quad> quads_;          // reused every frame
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace ember
