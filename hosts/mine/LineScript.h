// The headless host driven line by line (`--script -`): a driver writes one script line at a time
// to standard input and reads one answer line per input line on standard output, "ok" or
// "error line N: WHY", written and flushed only once the line has been run in full (a dump or
// screenshot file is complete and closed by then). A bad line is answered with an error and the
// run goes on. Other lines the host prints on standard output begin with "host:".
#pragma once
#include <cstdio>

#include "hosts/mine/ScriptRunner.h"

namespace minehost {

// Longest line read; the rest of a longer one is skipped and the line answered with an error.
constexpr size_t kMaxScriptLineBytes = 4096;

// Runs lines from `in` until a quit line, the end of `in`, or the game ending itself. Returns
// 0 when every line was answered "ok", 1 when some line was answered with an error.
int runScriptLines(std::FILE* in, std::FILE* out, ScriptTarget& target);

}  // namespace minehost
