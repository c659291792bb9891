// What every fuzz target shares: quiet logs that do not grow without end, and a scratch
// directory on the asset search path for readers that take a file name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Once per process: the log kept quiet. Every run: the captured log emptied.
void beginRun();
// A directory of this process's own, first on the asset search path.
const std::string& scratchDir();
// Writes bytes to scratchDir()/name.
void writeScratch(const std::string& name, std::string_view bytes);

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
