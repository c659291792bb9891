/*
 * Both actions do their work in update and ignore the progress value. A shared cast looks for a
 * particle system behind the target; a null result, also from a null target, skips the call.
 */
#include "screens/ParticleActions.h"

#include "engine/particles/ParticleSystem.h"

namespace {
ember::ParticleSystem* asParticles(ember::Node* target) { return dynamic_cast<ember::ParticleSystem*>(target); }
}  // namespace

std::shared_ptr<ParticleStop> ParticleStop::create() { return std::make_shared<ParticleStop>(); }

void ParticleStop::update(float /*t*/) {
    if (auto* system = asParticles(target_)) system->stopSystem();
}

std::shared_ptr<ParticleReset> ParticleReset::create() { return std::make_shared<ParticleReset>(); }

void ParticleReset::update(float /*t*/) {
    if (auto* system = asParticles(target_)) system->resetSystem();
}
