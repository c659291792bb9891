// The headless host's script lines: any text is either read whole or refused with a message
// that names its line.
#include <cmath>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "hosts/mine/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    minehost::ScriptParseResult r = minehost::parseScript(std::string(fuzzsupport::bytesOf(data, size)));
    if (!r.error.empty() && r.error.rfind("line ", 0) != 0) std::abort();
    for (const auto& c : r.commands) {
        // What the host allows a line: an hour of play, or a year of the wall clock for `clock`.
        const double maxSeconds = c.kind == minehost::ScriptCommand::Kind::Clock ? 31622400 : 3600;
        if (c.line < 1 || !(c.seconds >= 0 && c.seconds <= maxSeconds) || c.frames < 0 || c.frames > 216000 ||
            !std::isfinite(c.x) || !std::isfinite(c.y))
            std::abort();
    }
    return 0;
}
