/*
 * Words a count in singular or plural, through the caller's lookup or from two given English
 * words.
 */
#include "rules/CountedText.h"

namespace countedtext {

std::string unit(const char* key, int n, const Lookup& text) {
    if (n == 1) {
        const std::string one = std::string(key) + "_ONE";
        std::string found = text(one.c_str());
        // Getting the key back means no entry, so "WIN_ONE" falls through to "WIN".
        if (found != one) return found;
    }
    return text(key);
}

std::string withUnit(int n, const char* key, const Lookup& text) { return std::to_string(n) + unit(key, n, text); }

std::string englishCount(int n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace countedtext
