#include "platform/LocalizedText.h"

#include <cstdlib>
#include <mutex>

#include "engine/platform/PlistReader.h"

#if __has_include("engine/platform/Device.h")
#include "engine/platform/Device.h"
#define MINE_HAVE_DEVICE_LANGUAGE 1
#endif

namespace {

std::mutex g_sourceMutex;
LanguageSource g_source;

// The language part of a locale name: "ja_JP.UTF-8" → "ja".
std::string languageOfLocale(const char* locale) {
    std::string lang(locale ? locale : "");
    const auto cut = lang.find_first_of("_.@-");
    if (cut != std::string::npos) lang.resize(cut);
    return lang;
}

std::string platformLanguage() {
#ifdef MINE_HAVE_DEVICE_LANGUAGE
    return languageOfLocale(ember::Device::language().c_str());
#else
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return languageOfLocale(v);
    }
    return "en";
#endif
}

}  // namespace

void setLanguageSource(LanguageSource source) {
    std::lock_guard lock(g_sourceMutex);
    g_source = std::move(source);
}

std::string deviceLanguage() {
    LanguageSource source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_source;
    }
    return source ? source() : platformLanguage();
}

std::string LocalizedText(const char* key) {
    if (!key) return std::string();
    // Read anew on every call: a language change shows at the next lookup.
    const char* file = deviceLanguage() == "ja" ? "Localized_ja.plist" : "Localized_en.plist";
    const ember::PlistDictionary dict = ember::readPlistDictionary(file);
    auto it = dict.find(key);
    return it != dict.end() ? it->second : std::string(key);
}

bool isJapaneseText() { return LocalizedText("KEYLANGUAGE") == "JA"; }
