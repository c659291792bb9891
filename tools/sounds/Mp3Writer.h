// Encodes a mono buffer as a constant-bit-rate MP3 with LAME.
#pragma once
#include <string>

#include "sounds/Synth.h"

namespace synth {

// Returns false (after a message) when encoding or writing fails.
bool writeMp3(const std::string& path, const Samples& samples, int kbps);

}  // namespace synth
