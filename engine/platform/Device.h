// Facts about the device the game runs on.
#pragma once
#include <string>

namespace ember {

class Device {
public:
    // Two-letter language code ("ja", "en", ...): what the host set, else taken from
    // LC_ALL / LC_MESSAGES / LANG, "en" when none says.
    static std::string language();
    // Hosts set it from their option or the system; an empty string goes back to the locale.
    static void setLanguage(const std::string& code);
    // The two-letter code of a locale string such as "ja_JP.UTF-8"; "en" for "C"/"POSIX"/"".
    static std::string languageFromLocale(const std::string& locale);
};

}  // namespace ember
