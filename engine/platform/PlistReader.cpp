// Property-list reading through libplist (XML and binary forms).
#include "engine/platform/PlistReader.h"

#include <plist/plist.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistMemory.h"
#include "engine/platform/PlistShape.h"

namespace ember {
namespace {

// Turns property-list bytes into either a PlistValue tree or a flat dictionary of strings. Calls
// that name a file get its bytes through readNamed; from there both results take one path:
// parseRoot has plistRefusal check the bytes before libplist sees them, then convert or
// dictionaryOf copies the library's tree out. PlistPtr owns that tree and frees it when the
// calling function returns, so results must hold copies, not nodes or pointers into them.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

}  // namespace

std::string plistRefusal(std::string_view bytes) {
    // Checked first so that the measuring below works on a bounded input. Exactly kMaxPlistBytes
    // (1048576) still passes; one byte more is refused.
    if (bytes.size() > kMaxPlistBytes)
        return "is larger than " + std::to_string(kMaxPlistBytes) + " bytes";
    PlistShape shape = measurePlist(bytes, kMaxPlistDepth, kMaxPlistNodes);
    // Tested ahead of the limits, so damaged bytes are reported as damaged whatever depth and node
    // count came back.
    if (!shape.readable) return "is damaged (its object table or a dictionary key)";
    if (shape.depth > kMaxPlistDepth)
        return "nests arrays and dictionaries deeper than " + std::to_string(kMaxPlistDepth) + " levels";
    if (shape.nodes > kMaxPlistNodes) return "would expand to more than " + std::to_string(kMaxPlistNodes) + " values";
    return {};
}

namespace {

// The library's tree of the bytes; nullptr when they are refused (why says so) or not a list.
PlistPtr parseRoot(std::string_view bytes, std::string* why = nullptr) {
    // Leaves why untouched, so the callers treat empty input as "not a property list" rather than
    // as refused.
    if (bytes.empty()) return nullptr;
    std::string refused = plistRefusal(bytes);
    if (!refused.empty()) {
        if (why) *why = std::move(refused);
        return nullptr;
    }
    return PlistPtr(plistFromMemory(bytes));
}

// Walks a dictionary node; fn(key, value node) for each member. A damaged binary list can give a
// member whose key is no text, and the library asserts (ends the process) when asked for the key
// text of one: such members are skipped.
template <typename Fn>
void forEachMember(plist_t dict, Fn&& fn) {
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    if (!iter) return;
    for (;;) {
        plist_t value = nullptr;
        // The key argument is null so that the library does not fetch the key's text before the
        // node type is checked below.
        plist_dict_next_item(dict, iter, nullptr, &value);
        if (!value) break;
        plist_t keyNode = plist_dict_item_get_key(value);
        // Continuing is safe here because the iterator has already moved past this member.
        if (!keyNode || plist_get_node_type(keyNode) != PLIST_KEY) continue;
        char* key = nullptr;
        plist_get_key_val(keyNode, &key);
        // The library allocates the key text for the caller; fn gets its own copy, so the buffer
        // can be freed straight after.
        if (key) fn(std::string(key), value);
        std::free(key);
    }
    std::free(iter);
}

std::string stringOf(plist_t node) {
    uint64_t length = 0;
    // The pointer belongs to the node, so the text is copied; using the length keeps any zero
    // bytes inside it.
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, length) : std::string();
}

// libplist keeps every integer in 64 unsigned bits; negative values come back in two's complement.
int64_t integerOf(plist_t node) {
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    // For example, raw 18446744073709551615 (all 64 bits set) becomes -1.
    return static_cast<int64_t>(raw);
}

double realOf(plist_t node) {
    double real = 0;
    plist_get_real_val(node, &real);
    return real;
}

std::string numberText(double real) {
    char buf[64];
    // This form of to_chars ignores the locale and writes the shortest text that reads back as the
    // same double: 0.5 gives "0.5" and 2.0 gives "2".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, real);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Copies a node and everything below it, one call per level, with the root at depth 0. A value at
// depth 65 comes back as none but keeps its place in its parent, so an array's length does not
// change. Node types without a case also give none.
PlistValue convert(plist_t node, int depth) {
    PlistValue out;
    // Property lists from files are trees, but a hostile file could nest without end.
    if (depth > static_cast<int>(kMaxPlistDepth)) return out;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out.value = b != 0;
        break;
    }
    case PLIST_UINT:
    case PLIST_UID: out.value = integerOf(node); break;
    case PLIST_REAL: out.value = realOf(node); break;
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Whole seconds and microseconds are joined into one real: 10 and 500000 give 10.5.
        out.value = sec + usec / 1e6;
        break;
    }
    case PLIST_STRING:
    case PLIST_KEY: out.value = stringOf(node); break;
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        out.value = PlistValue::Data{bytes ? std::string(bytes, length) : std::string()};
        break;
    }
    case PLIST_ARRAY: {
        PlistValue::Array array;
        uint32_t n = plist_array_get_size(node);
        array.reserve(n);
        for (uint32_t i = 0; i < n; ++i) array.push_back(convert(plist_array_get_item(node, i), depth + 1));
        out.value = std::move(array);
        break;
    }
    case PLIST_DICT: {
        PlistValue::Dict dict;
        // If a key occurs twice, the later member replaces the earlier one.
        forEachMember(node, [&](std::string key, plist_t value) { dict[std::move(key)] = convert(value, depth + 1); });
        out.value = std::move(dict);
        break;
    }
    default: break;
    }
    return out;
}

std::optional<std::string> readNamed(const std::string& name, const char* what) {
    auto& files = FileUtils::shared();
    // A file far beyond any the game ships is not even read into memory.
    std::error_code ec;
    std::string full = files.fullPathForFilename(name);
    // When file_size fails it returns the largest possible value, which would pass for an
    // oversized file; the test of ec, evaluated after the call, lets such a file go on to readFile
    // instead.
    if (!full.empty() && std::filesystem::file_size(full, ec) > kMaxPlistBytes && !ec) {
        logFormat("PlistReader: %s %s is larger than %zu bytes; using an empty one", what, name.c_str(), kMaxPlistBytes);
        return std::nullopt;
    }
    std::optional<std::string> bytes = files.readFile(name);
    if (!bytes) logFormat("PlistReader: cannot read %s %s; using an empty one", what, name.c_str());
    return bytes;
}

// The string form of a top-level dictionary's members.
PlistDictionary dictionaryOf(plist_t root) {
    PlistDictionary out;
    // Each case moves the key only when it stores something, so skipped types leave no empty entry
    // behind.
    forEachMember(root, [&](std::string key, plist_t value) {
        switch (plist_get_node_type(value)) {
        case PLIST_STRING: out[std::move(key)] = stringOf(value); break;
        case PLIST_UINT: out[std::move(key)] = std::to_string(integerOf(value)); break;
        case PLIST_REAL: out[std::move(key)] = numberText(realOf(value)); break;
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(value, &b);
            out[std::move(key)] = b ? "true" : "false";
            break;
        }
        default: break;  // arrays, dictionaries, data and dates have no text form here
        }
    });
    return out;
}

}  // namespace

double PlistValue::asNumber(double fallback) const {
    if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&value)) {
        const char* begin = s->c_str();
        char* end = nullptr;
        double d = std::strtod(begin, &end);
        // strtod leaves end at begin when it finds no number. "12abc" therefore gives 12, while
        // "abc" and empty text give the fallback.
        if (end != begin) return d;
    }
    return fallback;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    const Dict* dict = asDict();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    // The pointer leads into this value's own map, so it is valid only while this value lives and
    // the member is not removed or replaced.
    return it == dict->end() ? nullptr : &it->second;
}

PlistValue parsePlistValue(std::string_view bytes) {
    // No reason is asked for, so refused and unparsable bytes both give none without a log line
    // from here.
    PlistPtr root = parseRoot(bytes);
    return root ? convert(root.get(), 0) : PlistValue{};
}

PlistValue readPlistValue(const std::string& name) {
    std::optional<std::string> bytes = readNamed(name, "property list");
    if (!bytes) return {};
    std::string why;
    PlistPtr root = parseRoot(*bytes, &why);
    // Must come before the checks on root: refused bytes also give a null root and would otherwise
    // be logged as not being a property list.
    if (!why.empty()) {
        logFormat("PlistReader: property list %s %s; not read", name.c_str(), why.c_str());
        return {};
    }
    PlistValue value = root ? convert(root.get(), 0) : PlistValue{};
    // None means there was no root or its type is one convert does not handle; an empty dictionary
    // or array is not none and is returned without a log line.
    if (value.isNone()) logFormat("PlistReader: %s is not a property list", name.c_str());
    return value;
}

PlistDictionary plistDictionaryFromBytes(std::string_view bytes) {
    PlistPtr root = parseRoot(bytes);
    // dictionaryOf iterates its argument as a dictionary, so any other top-level type has to be
    // turned away here.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return {};
    return dictionaryOf(root.get());
}

PlistDictionary readPlistDictionary(const std::string& name) {
    std::optional<std::string> bytes = readNamed(name, "dictionary");
    if (!bytes) return {};
    std::string why;
    PlistPtr root = parseRoot(*bytes, &why);
    if (!why.empty()) {
        logFormat("PlistReader: dictionary %s %s; using an empty one", name.c_str(), why.c_str());
        return {};
    }
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logFormat("PlistReader: %s is not a property-list dictionary; using an empty one", name.c_str());
        return {};
    }
    return dictionaryOf(root.get());
}

}  // namespace ember
