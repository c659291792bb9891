/*
 * Answers language queries from a host-set code behind a mutex, or else from the first non-empty
 * locale variable; both routes go through the same parser.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace ember {

namespace {
std::mutex g_mutex;
std::string g_language;  // empty: from the locale
}  // namespace

std::string Device::languageFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;  // "ja_JP.UTF-8" -> "ja"
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot and leaves "c", so it counts as no language, just like an empty
    // string.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string Device::language() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_language.empty()) return g_language;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to "" is passed over, but "C" in LC_ALL ends the search with "en" even if
        // LANG is "ja_JP".
        if (v && *v) return languageFromLocale(v);
    }
    return "en";
}

void Device::setLanguage(const std::string& code) {
    std::lock_guard lock(g_mutex);
    g_language = code.empty() ? std::string() : languageFromLocale(code);
}

}  // namespace ember
