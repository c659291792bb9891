// A particle description: every value a particle description property list gives, with the
// format's key names beside them. Angles are degrees, colours 0..1, sizes design units, times s.
#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/Renderer.h"

namespace ember {

enum class EmitterMode { Gravity = 0, Radius = 1 };  // emitterType

struct ParticleConfig {
    EmitterMode mode = EmitterMode::Gravity;
    float duration = -1;               // duration; -1 (any negative) emits for ever
    int maxParticles = 0;              // maxParticles
    float life = 0, lifeVar = 0;       // particleLifespan(Variance)
    float angle = 0, angleVar = 0;     // angle(Variance)
    Vec2 sourcePosition;               // sourcePositionx/y: where the emitter stands
    Vec2 sourcePositionVar;            // sourcePositionVariancex/y
    Color4F startColor, startColorVar, endColor, endColorVar;  // startColor*/finishColor* Red..Alpha(+Variance)
    float startSize = 0, startSizeVar = 0;    // startParticleSize(Variance)
    float endSize = -1, endSizeVar = 0;       // finishParticleSize(Variance); -1 = the start size
    float startSpin = 0, startSpinVar = 0;    // rotationStart(Variance)
    float endSpin = 0, endSpinVar = 0;        // rotationEnd(Variance)
    // Gravity mode
    Vec2 gravity;                              // gravityx/y
    float speed = 0, speedVar = 0;             // speed(Variance)
    float radialAccel = 0, radialAccelVar = 0;          // radialAcceleration, radialAccelVariance
    float tangentialAccel = 0, tangentialAccelVar = 0;  // tangentialAcceleration, tangentialAccelVariance
    // Radius mode
    float startRadius = 0, startRadiusVar = 0;  // maxRadius(Variance)
    float endRadius = 0, endRadiusVar = 0;      // minRadius(Variance); -1 keeps the start radius
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // rotatePerSecond(Variance)

    Blend blend = Blend::Alpha;        // blendFuncSource/Destination: GL factor numbers, as written
    std::string textureFileName;       // textureFileName
    std::string textureImageData;      // textureImageData: base64 of a gzip'd (or plain) image
    bool textureImageDataIsBase64 = true;  // false when the file held it as <data> (already decoded)

    // Particles per second: the whole pool renewed once per lifetime.
    float emissionRate() const { return life > 0 ? maxParticles / life : 0; }
};

// Reads the description's keys; absent ones keep the defaults above. Values out of range are
// brought into it (a negative particle count is 0; at most kMaxParticles) so no file can make
// the simulation misbehave. Blend factors that are no GL factor's number log one line (naming the
// file as `name`) and give the alpha pair.
ParticleConfig particleConfigFromPlist(const PlistValue& root, const std::string& name = {});
constexpr int kMaxParticles = 10000;

}  // namespace ember
