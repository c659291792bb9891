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
// and a desktop process (which has no such library) logs to stderr alone.
using AndroidLogWrite = int (*)(int priority, const char* tag, const char* text);
constexpr int kAndroidLogInfo = 4;  // ANDROID_LOG_INFO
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

}  // namespace

void logLine(const std::string& raw) {
    static const AndroidLogWrite androidLog = findAndroidLog();
    std::string line = escapeInvalidUtf8(raw);
    std::lock_guard lock(g_mutex);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (androidLog) androidLog(kAndroidLogInfo, kAndroidLogTag, line.c_str());
    if (g_lines.size() >= kKeptLogLines) {
        g_lines.pop_front();
        ++g_dropped;
    }
    g_lines.push_back(std::move(line));
}

void logFormat(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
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
