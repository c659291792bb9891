// Property-list reading: the string dictionary behind the localised texts, and a general value
// tree for files that also hold numbers, booleans, arrays and data (particle descriptions).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ember {

// A dictionary of string values.
using PlistDictionary = std::map<std::string, std::string>;

// One node of a property list. Dates are kept as seconds (a real); UIDs as integers.
struct PlistValue {
    struct Data { std::string bytes; };  // <data>: the decoded bytes, not the base64 text
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Array, Dict> value;

    bool isNone() const { return std::holds_alternative<std::monostate>(value); }
    const Dict* asDict() const { return std::get_if<Dict>(&value); }
    const Array* asArray() const { return std::get_if<Array>(&value); }
    const std::string* asString() const { return std::get_if<std::string>(&value); }
    const Data* asData() const { return std::get_if<Data>(&value); }
    // Integers, reals and booleans as a number; numeric text is read too. Otherwise the fallback.
    double asNumber(double fallback = 0.0) const;
    // Member of a dictionary; nullptr when this is no dictionary or the key is absent.
    const PlistValue* find(const std::string& key) const;
};

// Bytes the reader refuses before parsing, far beyond any file the game ships: the plist library
// frees its trees recursively, so deep nesting would overflow the stack. Deeper values of a tree
// that passed are dropped.
constexpr size_t kMaxPlistBytes = 1u << 20;
constexpr size_t kMaxPlistDepth = 64;
constexpr size_t kMaxPlistNodes = 1u << 18;

// Why bytes are not handed to the plist library: "is larger than ...", "nests arrays and
// dictionaries deeper than ...", "would expand to more than ... values" or "is damaged (...)";
// empty when they may be parsed. Every reader that calls the library itself asks this first.
std::string plistRefusal(std::string_view bytes);

// Parses XML or binary property-list bytes. None when the bytes are not a property list.
PlistValue parsePlistValue(std::string_view bytes);
// Reads a file found through FileUtils' search path. None (and one log line) when the file is
// missing, unreadable, refused (above) or not a property list.
PlistValue readPlistValue(const std::string& name);

// The top-level dictionary of a file, strings only. Integer and real values are kept as their
// decimal text and booleans as "true"/"false"; arrays, nested dictionaries, data and dates are
// skipped. A missing, unreadable, refused or malformed file, or one whose top level is not a
// dictionary, reads as empty and logs one line.
PlistDictionary readPlistDictionary(const std::string& name);
PlistDictionary plistDictionaryFromBytes(std::string_view bytes);

}  // namespace ember
