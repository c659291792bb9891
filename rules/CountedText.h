// A number with its unit as a reader expects it: "1 win" but "3 wins". The dictionaries hold a
// unit's plural form under its key, and its form for exactly one, where that differs, under the
// key with "_ONE" appended (a language without plurals simply leaves that key out).
#pragma once
#include <functional>
#include <string>

namespace countedtext {

// The localised text of a key; a missing key gives the key itself (the game passes LocalizedText).
using Lookup = std::function<std::string(const char* key)>;

// The unit of key for the count n: key + "_ONE" when n is 1 and the dictionary has it, else key.
std::string unit(const char* key, int n, const Lookup& text);
// n followed at once by its unit (the units carry their own leading space where one is wanted).
std::string withUnit(int n, const char* key, const Lookup& text);

// English text the game composes itself: "1 point", "30 points".
std::string englishCount(int n, const char* singular, const char* plural);

}  // namespace countedtext
