// The random source: the system's non-deterministic arc4random unless a seed is set.
#pragma once
#include <cstdint>

namespace ember {

// A uniformly random unsigned 32-bit number.
uint32_t randomU32();
// From now on draw from a deterministic generator started at this seed (hosts' --seed, tests).
void seedRandom(uint64_t seed);
// Back to the system source.
void useSystemRandom();

}  // namespace ember
