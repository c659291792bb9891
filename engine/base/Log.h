// The platform log: one line per call, written to stderr (and, where the process has Android's
// log library, to Android's log under the tag "mine") and kept for scene dumps and tests.
// Only the newest kKeptLogLines lines are kept (a long-running process logs without end); the
// lines dropped before them are counted. Every line is kept, written and handed on as valid
// UTF-8: bytes that are not (a damaged file quoted in a line) are written as "\xHH".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ember {

inline constexpr size_t kKeptLogLines = 4000;

// Writes one line (a trailing newline is not needed). Thread-safe.
void logLine(const std::string& line);
// printf-style form of logLine.
void logFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The lines kept (the newest kKeptLogLines since start or since clearCapturedLog), in order.
std::vector<std::string> capturedLog();
// Lines logged and no longer kept, since start or since clearCapturedLog.
size_t droppedLogLines();
void clearCapturedLog();
// Tests that expect error lines can keep them off stderr.
void setLogEcho(bool toStderr);

}  // namespace ember
