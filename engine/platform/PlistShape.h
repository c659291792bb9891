// The shape of property-list bytes, measured before the plist library builds its tree: how deep
// arrays and dictionaries nest, and (binary form) how many nodes the tree would have. The library
// frees and, for the binary form, reads its trees recursively, so a list nested 200,000 deep
// overflows the stack; and a binary list that refers to one object many times is expanded into a
// copy for every reference. Measuring first lets the reader refuse such bytes.
#pragma once
#include <cstddef>
#include <string_view>

namespace ember {

struct PlistShape {
    // False: a binary list whose tables point outside the bytes or loop, or with a dictionary key
    // that is no text or holds a NUL (the library asserts on those).
    bool readable = true;
    size_t depth = 0;      // deepest nesting of arrays and dictionaries (a flat dictionary is 1)
    size_t nodes = 0;      // nodes of the tree the library would build (binary form; XML: its tags)
};

// Measures XML or binary ("bplist") bytes. Never reads outside `bytes`, never recurses, and stops
// counting once depth passes depthLimit or nodes pass nodeLimit (the values then only say "more").
// For XML the depth may be over-counted (tags inside comments count), never under-counted.
PlistShape measurePlist(std::string_view bytes, size_t depthLimit, size_t nodeLimit);

}  // namespace ember
