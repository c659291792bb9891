/*
 * Copies a property list into a ParticleConfig through a small reader that turns each key into a
 * number, text, colour or blend factor. A key that is absent or holds an unusable value takes the
 * fallback given at the call, so reading cannot fail as a whole and a config is returned for
 * whatever root is passed. Range limits are applied here to the particle count and the lifetime.
 * The two blend factors are judged together, and the texture is only recorded, not loaded.
 */
#include "engine/particles/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/base/Log.h"

namespace ember {

namespace {

// Borrows the root value, so it must not outlive it. It keeps no other state, and keys can be read
// in any order.
struct Reader {
    const PlistValue& root;
    float number(const char* key, float fallback) const {
        const PlistValue* v = root.find(key);
        if (!v) return fallback;
        double d = v->asNumber(fallback);
        // NaN or infinity in the file counts as absent, since either would spread through every
        // later sum.
        return std::isfinite(d) ? static_cast<float>(d) : fallback;
    }
    // An absent key and a value that is not a string both give the empty string.
    std::string text(const char* key) const {
        const PlistValue* v = root.find(key);
        if (!v) return {};
        if (const std::string* s = v->asString()) return *s;
        return {};
    }
    // A blend factor: absent keeps the fallback; anything but a GL factor's number is nullopt.
    std::optional<BlendFactor> factor(const char* key, BlendFactor fallback) const {
        const PlistValue* v = root.find(key);
        if (!v) return fallback;
        double d = v->asNumber(std::nan(""));
        // NaN fails the first comparison, which is why it is written negated. The bound comes
        // before the cast because converting a double outside the range of long long is undefined.
        // A fraction such as 770.5 fails the trunc test.
        if (!(std::abs(d) < 1e6) || d != std::trunc(d) || !isBlendFactor(static_cast<long long>(d)))
            return std::nullopt;
        return static_cast<BlendFactor>(d);
    }
    // Shown in a log line: the value as the file wrote it.
    std::string written(const char* key) const {
        const PlistValue* v = root.find(key);
        if (!v) return "(absent)";
        if (const std::string* s = v->asString()) {
            std::string shown = s->substr(0, 32);
            for (char& ch : shown)
                if (static_cast<unsigned char>(ch) < 0x20) ch = '?';  // the log line stays one line
            return '"' + shown + '"';
        }
        double d = v->asNumber(std::nan(""));
        if (std::isnan(d)) return "(not a number)";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    // Joins the prefix with each channel name, so "startColor" reads "startColorRed" and its
    // siblings. A missing channel is 0, alpha included.
    Color4F color(const std::string& prefix) const {
        return {number((prefix + "Red").c_str(), 0), number((prefix + "Green").c_str(), 0),
                number((prefix + "Blue").c_str(), 0), number((prefix + "Alpha").c_str(), 0)};
    }
};

}  // namespace

ParticleConfig particleConfigFromPlist(const PlistValue& root, const std::string& name) {
    Reader r{root};
    ParticleConfig c;
    // Only exactly 1 selects Radius; an absent or different number means Gravity.
    c.mode = r.number("emitterType", 0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.duration = r.number("duration", -1);
    // Clamped while still a float, so the conversion to int stays in range: -5 gives 0, 12.7 gives
    // 12 and 20000 gives 10000.
    c.maxParticles = static_cast<int>(std::clamp(r.number("maxParticles", 0), 0.f, static_cast<float>(kMaxParticles)));
    // A lifetime of 0 makes emissionRate() return 0, so such a system emits nothing.
    c.life = std::max(0.f, r.number("particleLifespan", 0));
    c.lifeVar = r.number("particleLifespanVariance", 0);
    c.angle = r.number("angle", 0);
    c.angleVar = r.number("angleVariance", 0);
    c.sourcePosition = {r.number("sourcePositionx", 0), r.number("sourcePositiony", 0)};
    c.sourcePositionVar = {r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0)};
    c.startColor = r.color("startColor");
    c.startColorVar = r.color("startColorVariance");
    c.endColor = r.color("finishColor");
    c.endColorVar = r.color("finishColorVariance");
    c.startSize = r.number("startParticleSize", 0);
    c.startSizeVar = r.number("startParticleSizeVariance", 0);
    // The fallback is -1 rather than 0 because emitOne() takes exactly -1 as "keep the start
    // size"; 0 would shrink every particle away.
    c.endSize = r.number("finishParticleSize", -1);
    c.endSizeVar = r.number("finishParticleSizeVariance", 0);
    c.startSpin = r.number("rotationStart", 0);
    c.startSpinVar = r.number("rotationStartVariance", 0);
    c.endSpin = r.number("rotationEnd", 0);
    c.endSpinVar = r.number("rotationEndVariance", 0);
    c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
    c.speed = r.number("speed", 0);
    c.speedVar = r.number("speedVariance", 0);
    c.radialAccel = r.number("radialAcceleration", 0);
    c.radialAccelVar = r.number("radialAccelVariance", 0);
    c.tangentialAccel = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVar = r.number("tangentialAccelVariance", 0);
    // Particles start at the maximum radius and travel to the minimum. An absent minRadius is 0,
    // the centre, not the -1 that keeps the start radius.
    c.startRadius = r.number("maxRadius", 0);
    c.startRadiusVar = r.number("maxRadiusVariance", 0);
    c.endRadius = r.number("minRadius", 0);
    c.endRadiusVar = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0);
    // The pair as written; the renderer accounts for its premultiplied textures.
    std::optional<BlendFactor> src = r.factor("blendFuncSource", Blend::Alpha.src);
    std::optional<BlendFactor> dst = r.factor("blendFuncDestination", Blend::Alpha.dst);
    // The pair is taken whole or not at all: one bad factor also discards the good one, so a
    // file's factor is not mixed with a default standing in for a bad one.
    if (src && dst) {
        c.blend = {*src, *dst};
    } else {
        logFormat("ember: particle description %s: blend factors %s/%s are not GL blend factors; alpha blending used",
                  name.empty() ? "(unnamed)" : name.c_str(), r.written("blendFuncSource").c_str(),
                  r.written("blendFuncDestination").c_str());
        c.blend = Blend::Alpha;
    }
    c.textureFileName = r.text("textureFileName");
    if (const PlistValue* data = root.find("textureImageData")) {
        // A string is kept as base64 text, while a data value is already bytes and clears the flag
        // so that the loader skips decoding. Any other type leaves the image empty.
        if (const std::string* s = data->asString()) c.textureImageData = *s;
        else if (const PlistValue::Data* d = data->asData()) {
            c.textureImageData = d->bytes;
            c.textureImageDataIsBase64 = false;
        }
    }
    return c;
}

}  // namespace ember
