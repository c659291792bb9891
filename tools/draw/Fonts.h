// A private font set made only of the Debian font files below, so text renders the same on
// every machine whatever else is installed.
#pragma once
#include <string>
#include <vector>

namespace draw {

// Families available to Pango once installFontSet() ran.
constexpr const char* kLatinBold = "DejaVu Sans Bold";
constexpr const char* kLatinCondensedBold = "DejaVu Sans Condensed Bold";
constexpr const char* kJapanese = "IPAPGothic";
// Latin first, Japanese for everything the Latin face lacks.
constexpr const char* kMixedBold = "DejaVu Sans, IPAPGothic Bold";
constexpr const char* kMixed = "DejaVu Sans, IPAPGothic";

struct FontFile {
    std::string path;
    std::string package;  // Debian package that ships it
    std::string licence;
};
const std::vector<FontFile>& fontFiles();

// Makes the private font set Pango's default; exits the tool with a message when a file is
// missing (the package is not installed).
void installFontSet();

}  // namespace draw
