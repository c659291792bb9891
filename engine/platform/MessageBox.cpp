/*
 * Keeps one process-wide handler behind a mutex and shows each message through a copy of it.
 */
#include "engine/platform/MessageBox.h"

#include <mutex>

#include "engine/base/Log.h"

namespace ember {

namespace {
std::mutex g_mutex;
MessageBoxHandler g_handler;
}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

void messageBox(const std::string& title, const std::string& text) {
    MessageBoxHandler h;
    {
        std::lock_guard lock(g_mutex);
        // Copied so the call runs unlocked; a handler that calls setMessageBoxHandler would
        // otherwise deadlock.
        h = g_handler;
    }
    if (h) {
        h(title, text);
    } else {
        logLine("ember: message box: " + title + ": " + text);
    }
}

}  // namespace ember
