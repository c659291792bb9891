/*
 * Composes popup lines by looking up keys through the caller's Lookup and joining them with
 * numbers, units and mode names. Nothing is stored between calls, so the result depends on the
 * arguments, the lookup and the mode table. Japanese takes its own branch where the word order
 * differs.
 */
#include "rules/PopupTexts.h"

#include "rules/CountedText.h"
#include "rules/Modes.h"

namespace popuptext {

const char* modeName(int mode) { return modes::of(mode).name; }

std::vector<std::string> hintLines(int kind, bool japanese, int secondsLeft, const Lookup& text) {
    // Keys are numbered from 1: a count of 2 with "KEYHINTMOVIEMES4_" looks up
    // "KEYHINTMOVIEMES4_1" and then "KEYHINTMOVIEMES4_2".
    auto keys = [&](const char* prefix, int count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) lines.push_back(text((std::string(prefix) + std::to_string(i)).c_str()));
        return lines;
    };
    switch (kind) {
        case kHintConsent: return keys("KEYHINTMOVIEMES1_", 4);
        case kHintNoVideo: return keys("KEYHINTMOVIEMES2_", 4);
        case kHintWait: {
            const std::string s = std::to_string(secondsLeft);
            if (japanese) return {s + text("KEYHINTMOVIEMES3_1"), text("KEYHINTMOVIEMES3_2")};
            return {text("KEYHINTMOVIEMES3_1"),
                    text("KEYHINTMOVIEMES3_2") + s + countedtext::unit("KEYHINTMOVIEMES3_3", secondsLeft, text)};
        }
        case kHintNothingLeft: return keys("KEYHINTMOVIEMES4_", 2);
        default: return {};
    }
}

std::vector<std::string> achievementLines(int mode, bool japanese, const std::string& name, int points,
                                          const Lookup& text) {
    const std::string m = modeName(mode);
    const std::string p = std::to_string(points);
    // Both branches return four lines in the same order; only the joining of the first and last
    // differs.
    if (japanese)
        return {m + text("KEYGETPER1"), text("KEYGETPER11"), name, p + "point" + text("KEYGETPER2")};
    return {m + " " + text("KEYGETPER1"), text("KEYGETPER11"), name,
            "Get " + countedtext::englishCount(points, "point", "points") + "."};
}

}  // namespace popuptext
