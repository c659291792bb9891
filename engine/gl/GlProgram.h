// Compiling and linking a GLSL ES program; failures log the compiler's message and give 0.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace ember {

// attributes: (location, name) pairs bound before linking.
uint32_t linkProgram(const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<uint32_t, const char*>>& attributes);

}  // namespace ember
