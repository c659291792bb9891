#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ember {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
bool g_echo = true;
LogSink g_sink;

void write(LogLevel level, const std::string& line) {
    std::lock_guard lock(g_mutex);
    g_lines.push_back(line);
    if (!g_echo) return;
    if (g_sink) g_sink(level, line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void logLine(const std::string& line) { write(LogLevel::Warning, line); }
void logInfo(const std::string& line) { write(LogLevel::Info, line); }

namespace {
void writeFormatted(LogLevel level, const char* fmt, va_list ap) {
    char buf[1024];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    write(level, buf);
}
}  // namespace

void logFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    writeFormatted(LogLevel::Warning, fmt, ap);
    va_end(ap);
}

void logInfoFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    writeFormatted(LogLevel::Info, fmt, ap);
    va_end(ap);
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

std::vector<std::string> capturedLog() {
    std::lock_guard lock(g_mutex);
    return g_lines;
}

void clearCapturedLog() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}

void setLogEcho(bool toStderr) {
    std::lock_guard lock(g_mutex);
    g_echo = toStderr;
}

}  // namespace ember
