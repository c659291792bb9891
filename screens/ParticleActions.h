// Two instant steps for action sequences on a particle system: stop its emission, and start it
// again from the beginning. The clear fireworks repeat "stop, reset, fly, stop, wait" on each
// of their systems. On a target that is not a particle system both do nothing.
#pragma once
#include <memory>

#include "engine/scene/Action.h"

class ParticleStop : public ember::ActionInterval {
public:
    static std::shared_ptr<ParticleStop> create();
    ParticleStop() : ember::ActionInterval(0) {}
    const char* name() const override { return "ParticleStop"; }
    ember::ActionPtr clone() const override { return create(); }
    // Emission stops; the particles already out live on.
    void update(float t) override;
};

class ParticleReset : public ember::ActionInterval {
public:
    static std::shared_ptr<ParticleReset> create();
    ParticleReset() : ember::ActionInterval(0) {}
    const char* name() const override { return "ParticleReset"; }
    ember::ActionPtr clone() const override { return create(); }
    // Emission starts again and the particles alive are cleared.
    void update(float t) override;
};
