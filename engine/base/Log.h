// The platform log: one line per call, kept for scene dumps and tests, written to stderr or, once
// a host installs one, to its sink, and, where the process has Android's log library, to Android's
// log under the tag "mine". A line is a warning (something went wrong: the default) or information
// (the game's own record of what it does, which a terminal need not show).
// Only the newest kKeptLogLines lines are kept (a long-running process logs without end); the
// lines dropped before them are counted. Every line is kept, written and handed on as valid
// UTF-8: bytes that are not (a damaged file quoted in a line) are written as "\xHH".
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ember {

inline constexpr size_t kKeptLogLines = 4000;

enum class LogLevel { Info, Warning };

// Writes one warning line (a trailing newline is not needed). Thread-safe.
void logLine(const std::string& line);
// printf-style form of logLine.
void logFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same for a line of information.
void logInfo(const std::string& line);
void logInfoFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Where each line goes besides the captured log; called under the log's lock, in order. Null:
// every line to stderr (the default).
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

// The lines kept (the newest kKeptLogLines since start or since clearCapturedLog), in order.
std::vector<std::string> capturedLog();
// Lines logged and no longer kept, since start or since clearCapturedLog.
size_t droppedLogLines();
void clearCapturedLog();
// Tests that expect error lines can keep them off stderr.
void setLogEcho(bool toStderr);

}  // namespace ember
