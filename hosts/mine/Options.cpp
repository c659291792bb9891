/*
 * Turns the command line into an Options value and holds the usage text. One pass over the
 * arguments sets plain flags and takes the following argument for options that need a value,
 * checking limited choices on the spot. The first mistake ends the parse with its message in the
 * result. Rules that tie two options together wait until the loop is over, so the options may come
 * in either order. When an option is repeated, the last value wins.
 */
#include "hosts/mine/Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace minehost {

// The ranges and choices are written out here by hand as well as in the checks of parseOptions(),
// so a changed limit or a new option has to be edited in both places.
std::string usageText() {
    return
        "usage: mine [options]\n"
        "  A Minesweeper game. Without --headless it opens a window.\n"
        "\n"
        "  --headless          run without a window on simulated time (60 frames a second of game time)\n"
        "  --script FILE       run the commands of FILE; see README for the script lines\n"
        "  --script -          headless: read the lines one by one from standard input, answering\n"
        "                      each with one line on standard output: ok, or error and why\n"
        "  --no-draw           headless: draw nothing but the frames that a screenshot asks for\n"
        "  --store PATH        the saved-progress file (default: under the user's data directory)\n"
        "  --store-faults FILE make the store file refuse writes while FILE names a fault (full, read-only,\n"
        "                      io-error, locked), for endurance runs\n"
        "  --lang ja|en        text language (default: from the locale)\n"
        "  --seed N            make the board shuffle and every other random choice repeatable\n"
        "  --data DIR          the assets directory (default: the built assets)\n"
        "  --frame WxH         frame size in pixels (default 810x1438 headless, window 405x719)\n"
        "  --ad-server URL     base address of the ad-value server (default: the build setting)\n"
        "  --cert-folder DIR   HTTPS trusts the certificates of DIR, laid out as a phone's store (files named by\n"
        "                      the old subject hash, each a PEM block and its text), instead of the system's\n"
        "  --offline           the device has no network: the host reports none, and the game's requests\n"
        "                      fail at once as on a phone without one (nothing leaves the machine)\n"
        "  --build play|amazon the store build the host reports\n"
        "  --no-ads            draw no advertisement placeholders (the game's ad calls are still answered)\n"
        "  --sim-clock         headless: the game's wall clock (the wait between reward videos) starts at\n"
        "                      the real time and then runs on game time; script lines `clock SECONDS` move it on\n"
        "  --frame-stats FILE  window: append the frames run, drawn and swapped to FILE once a second;\n"
        "                      headless: one line a picture shown: frame, buffer age, pixels redrawn,\n"
        "                      pixels damaged, pixels of the frame\n"
        "  --buffers N         headless: draw into a simulated swap chain of N buffers (1 to 3, default 1:\n"
        "                      a frame that keeps its picture), telling the game each buffer's age\n"
        "  --verbose           show the game's whole log on the terminal; without it the terminal shows\n"
        "                      warnings and errors, and every line goes to mine.log beside the store\n"
        "  --help              show this text\n"
        "\n"
        "  In the window: Escape is the back key, M switches the music off and on (remembered; the\n"
        "  title menu's sound switch is for the effects), F11 toggles full screen. The window opens\n"
        "  where it stood, with its size, when it was last closed.\n";
}

OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult r;
    Options& o = r.options;
    // Returns a copy of r, so a failed result still carries the options read before the mistake.
    // Only a non-empty error tells a failure from a success.
    auto fail = [&](std::string msg) { r.error = std::move(msg); return r; };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option: "--store --offline" makes "--offline" the path. At the end of the
        // list it returns false and leaves out untouched.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Names must match exactly, so "--seed=5" ends as an unknown option. --help does not stop
        // the loop: a mistake after it still gives an error.
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--sim-clock") o.simClock = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--script") { if (!value(o.script)) return fail("--script needs a file"); }
        else if (a == "--store") { if (!value(o.store)) return fail("--store needs a path"); }
        else if (a == "--store-faults") { if (!value(o.storeFaults)) return fail("--store-faults needs a file"); }
        else if (a == "--no-draw") o.noDraw = true;
        else if (a == "--data") { if (!value(o.data)) return fail("--data needs a directory"); }
        else if (a == "--ad-server") { if (!value(o.adServer)) return fail("--ad-server needs a URL"); }
        else if (a == "--cert-folder") { if (!value(o.certFolder)) return fail("--cert-folder needs a folder"); }
        else if (a == "--frame-stats") { if (!value(o.frameStats)) return fail("--frame-stats needs a file"); }
        else if (a == "--lang") {
            // The word is stored before it is tested, and the test is for the exact lower-case
            // form, so "JA" is refused.
            if (!value(o.lang) || (o.lang != "ja" && o.lang != "en")) return fail("--lang takes ja or en");
        } else if (a == "--build") {
            if (!value(o.build) || (o.build != "play" && o.build != "amazon")) return fail("--build takes play or amazon");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            char* end = nullptr;
            // strtoull sets errno on failure but does not clear it on success; an ERANGE left from
            // an earlier call would refuse a good number.
            errno = 0;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull turns "-1" into 18446744073709551615 without an error, so a leading sign is
            // refused by hand. It also stops quietly at the first character it cannot use: "12x"
            // leaves *end at 'x'.
            if (v.empty() || *end || v[0] == '-' || v[0] == '+' || errno == ERANGE)
                return fail("--seed takes a whole number from 0 to 18446744073709551615");
            // Filling the optional marks the seed as given, so a seed of 0 differs from no seed.
            o.seed = n;
        } else if (a == "--buffers") {
            if (!value(v) || (v != "1" && v != "2" && v != "3")) return fail("--buffers takes 1, 2 or 3");
            // The test above leaves a single digit, so '3' - '0' gives 3.
            o.buffers = v[0] - '0';
        } else if (a == "--frame") {
            if (!value(v)) return fail("--frame needs WxH");
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions must succeed. "810x1438" gives 810, 'x' and 1438, with
            // nothing left for the last %c; "810x1438p" converts four and "810x" two, so both are
            // refused.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192)
                return fail("--frame takes WxH, each 16 to 8192 pixels");
            o.frameWidth = w;
            o.frameHeight = h;
            // Tells a size that was asked for from the default one, even when the numbers are
            // equal.
            o.frameGiven = true;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (o.simClock && !o.headless) return fail("--sim-clock needs --headless (a window runs on the real clock)");
    // An explicit "--buffers 1" passes without --headless, because it cannot be told from the
    // default.
    if (o.buffers != 1 && !o.headless) return fail("--buffers needs --headless (a window's buffers are its own)");
    return r;
}

}  // namespace minehost
