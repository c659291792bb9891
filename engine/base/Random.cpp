/*
 * Draws from a seeded Mersenne Twister while one is set, otherwise from arc4random; the mutex
 * guards both the choice and the generator's state.
 */
#include "engine/base/Random.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>

namespace ember {
namespace {
std::mutex g_mutex;
std::optional<std::mt19937> g_seeded;  // empty: the system source
}  // namespace

uint32_t randomU32() {
    std::lock_guard lock(g_mutex);
    if (g_seeded) return static_cast<uint32_t>((*g_seeded)());
    return arc4random();
}

void seedRandom(uint64_t seed) {
    std::lock_guard lock(g_mutex);
    // Folds the high half into the low one, so seeds that differ only above bit 31 still differ
    // here: 0x100000002 leaves 3 in the low 32 bits.
    g_seeded.emplace(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

void useSystemRandom() {
    std::lock_guard lock(g_mutex);
    g_seeded.reset();
}

}  // namespace ember
