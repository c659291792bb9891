/*
 * Picks the hint's panel with at most one random draw.
 */
#include "rules/HintChoice.h"

namespace board {

int chooseHintPanel(const std::vector<HintCandidate>& candidates, bool visibleFirst,
                    const std::function<uint32_t()>& nextRandom) {
    const uint32_t l = static_cast<uint32_t>(candidates.size());
    // Also keeps the modulo below from dividing by zero.
    if (l == 0) return -1;
    uint32_t k = 0;
    for (const HintCandidate& c : candidates) k += c.visible ? 1u : 0u;
    if (visibleFirst && k > 0) {
        const uint32_t v = nextRandom() % k;
        // Visibility no, yes, no, yes gives k = 2; v = 0 and v = 1 both reach the second
        // candidate.
        for (uint32_t i = v; i < l; ++i)
            if (candidates[i].visible) return candidates[i].index;
        return -1;  // unreachable: the k-th visible candidate stands at position k - 1 or later
    }
    return candidates[nextRandom() % l].index;
}

}  // namespace board
