// Command-line options of the `mine` host.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "rules/DesignSize.h"

namespace minehost {

struct Options {
    bool headless = false;
    std::string script;              // --script FILE (headless)
    // A script of "-" is read line by line from standard input (headless).
    bool noDraw = false;             // --no-draw (headless): draw only the frames a screenshot asks for
    std::string store;               // --store PATH; empty: the default under the user's data directory
    std::string storeFaults;         // --store-faults FILE: the fault the store file shows is read from FILE
    std::string lang;                // --lang ja|en; empty: from the locale
    std::optional<uint64_t> seed;    // --seed N
    std::string data;                // --data DIR: the assets root; empty: the built assets
    // --frame WxH (pixels); headless, one pixel a design unit unless given.
    int frameWidth = static_cast<int>(design::kWidth), frameHeight = static_cast<int>(design::kHeight);
    bool frameGiven = false;
    std::string adServer;            // --ad-server URL
    std::string certFolder;          // --cert-folder DIR: trusted certificates in Android's layout
    bool offline = false;            // --offline
    std::string build = "play";      // --build play|amazon
    bool noAds = false;              // --no-ads
    std::string frameStats;          // --frame-stats FILE (window: once a second; headless: each picture)
    int buffers = 1;                 // --buffers N (headless): the simulated swap chain's buffers, 1 to 3
    bool verbose = false;            // --verbose: every log line on the terminal, not only warnings
    bool simClock = false;           // --sim-clock (headless): the game's wall clock runs on game time
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error;  // non-empty: the message to print before the usage
};

OptionsResult parseOptions(int argc, const char* const* argv);
std::string usageText();

}  // namespace minehost
