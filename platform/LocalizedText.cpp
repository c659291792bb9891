#include "platform/LocalizedText.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistMemory.h"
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

// A missing or broken dictionary would otherwise log on every one of the dozens of lookups a
// screen makes; each distinct line is logged once. (Only the complaint is remembered, never
// the dictionary: every lookup still reads the file.)
void logOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(line).second) ember::logLine(line);
}

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

// The string under key in the dictionary file, or nullopt. The file is parsed with the
// property-list library and only the one member is taken out: no dictionary copy is built,
// which is most of the cost of a lookup after the parse itself.
std::optional<std::string> lookUp(const char* file, const char* key) {
    const std::optional<std::string> bytes = ember::FileUtils::shared().readFile(file);
    if (!bytes || bytes->empty() || bytes->size() > std::numeric_limits<uint32_t>::max()) {
        logOnce(std::string("texts: cannot read ") + file + "; every text shows its key");
        return std::nullopt;
    }
    // The same guards as every other plist reader of the game: the library frees its trees
    // recursively, so a deeply nested file would overflow the stack.
    if (const std::string refused = ember::plistRefusal(*bytes); !refused.empty()) {
        logOnce(std::string("texts: ") + file + " " + refused + "; every text shows its key");
        return std::nullopt;
    }
    const std::unique_ptr<void, PlistFree> root(ember::plistFromMemory(*bytes));
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logOnce(std::string("texts: ") + file + " is not a property-list dictionary; every text shows its key");
        return std::nullopt;
    }
    plist_t item = plist_dict_get_item(root.get(), key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(item, &length);
    if (!text) return std::nullopt;
    return std::string(text, length);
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
    return lookUp(file, key).value_or(std::string(key));
}

bool isJapaneseText() { return LocalizedText("KEYLANGUAGE") == "JA"; }
