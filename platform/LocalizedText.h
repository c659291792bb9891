// Localised texts, text formats and language-dependent image names, looked up by key in
// "Localized_ja.plist" on a Japanese device and "Localized_en.plist" on any other.
// Every call asks the language and reads the dictionary anew (a language change shows at the
// next lookup). A missing key, or a missing or unreadable dictionary, gives the key itself.
#pragma once
#include <functional>
#include <string>

std::string LocalizedText(const char* key);

// True when the "KEYLANGUAGE" text is "JA": the data files are read in their Japanese version.
bool isJapaneseText();

// The device language code ("ja", "en", "fr", ...) the lookup uses: from the engine's device
// service, or from the installed source (hosts with their own setting, tests). Null restores it.
std::string deviceLanguage();
using LanguageSource = std::function<std::string()>;
void setLanguageSource(LanguageSource source);
