// The platform log: one line per call, written to stderr and kept for scene dumps and tests.
#pragma once
#include <string>
#include <vector>

namespace ember {

// Writes one line (a trailing newline is not needed). Thread-safe.
void logLine(const std::string& line);
// printf-style form of logLine.
void logFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Every line logged since start (or since clearCapturedLog), in order.
std::vector<std::string> capturedLog();
void clearCapturedLog();
// Tests that expect error lines can keep them off stderr.
void setLogEcho(bool toStderr);

}  // namespace ember
