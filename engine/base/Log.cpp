#include "engine/base/Log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/base/Utf8.h"

namespace ember {
namespace {

// Android's log, looked up in the process at run time: a phone build needs no link to liblog,
// and a desktop process (which has no such library) logs to stderr or its sink alone.
using AndroidLogWrite = int (*)(int priority, const char* tag, const char* text);
constexpr int kAndroidLogInfo = 4;  // ANDROID_LOG_INFO
constexpr int kAndroidLogWarn = 5;  // ANDROID_LOG_WARN
constexpr const char* kAndroidLogTag = "mine";

AndroidLogWrite findAndroidLog() {
    void* library = dlopen("liblog.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto write = reinterpret_cast<AndroidLogWrite>(dlsym(library, "__android_log_write"));
    // Kept open for the process when it has the function: it is called to the process's end.
    if (!write) dlclose(library);
    return write;
}

std::mutex g_mutex;
std::deque<std::string> g_lines;
size_t g_dropped = 0;
bool g_echo = true;
LogSink g_sink;

void write(LogLevel level, const std::string& raw) {
    static const AndroidLogWrite androidLog = findAndroidLog();
    std::string line = escapeInvalidUtf8(raw);
    std::lock_guard lock(g_mutex);
    if (androidLog)
        androidLog(level == LogLevel::Info ? kAndroidLogInfo : kAndroidLogWarn, kAndroidLogTag, line.c_str());
    if (g_echo) {
        if (g_sink) g_sink(level, line);
        else std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (g_lines.size() >= kKeptLogLines) {
        g_lines.pop_front();
        ++g_dropped;
    }
    g_lines.push_back(std::move(line));
}

void writeFormatted(LogLevel level, const char* fmt, va_list ap) {
    char buf[1024];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    write(level, buf);
}

}  // namespace

void logLine(const std::string& line) { write(LogLevel::Warning, line); }
void logInfo(const std::string& line) { write(LogLevel::Info, line); }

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
    return {g_lines.begin(), g_lines.end()};
}

size_t droppedLogLines() {
    std::lock_guard lock(g_mutex);
    return g_dropped;
}

void clearCapturedLog() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
    g_dropped = 0;
}

void setLogEcho(bool toStderr) {
    std::lock_guard lock(g_mutex);
    g_echo = toStderr;
}

}  // namespace ember
