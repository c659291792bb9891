// Command-line options of the host: what each option sets and which values are refused.
#include "hosts/mine/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Puts "mine" in front as argv[0], so a test lists only the options themselves. `args` is taken by
// value, so the insert changes this call's own copy.
minehost::OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "mine");
    return minehost::parseOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(Options, DefaultsAndEveryOption) {
    auto d = parse({});
    EXPECT_EQ(d.error, "");
    EXPECT_FALSE(d.options.headless);
    EXPECT_EQ(d.options.frameWidth, 810);
    EXPECT_EQ(d.options.frameHeight, 1438);

    // One command line carries all these options together, so it also shows that they combine;
    // --sim-clock passes here because --headless is present.
    auto r = parse({"--headless", "--script", "s.txt", "--store", "/tmp/x.db", "--lang", "ja", "--seed", "42",
                    "--data", "/d", "--frame", "1080x1920", "--ad-server", "http://127.0.0.1:1/", "--offline",
                    "--build", "amazon", "--no-ads", "--sim-clock", "--no-draw", "--frame-stats", "f.txt", "--cert-folder", "/c"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.store, "/tmp/x.db");
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.data, "/d");
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 1920);
    EXPECT_TRUE(o.frameGiven);
    EXPECT_EQ(o.adServer, "http://127.0.0.1:1/");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.build, "amazon");
    EXPECT_TRUE(o.noAds);
    EXPECT_TRUE(o.simClock);
    EXPECT_NE(parse({"--sim-clock"}).error, "") << "a window runs on the real clock";
    EXPECT_TRUE(o.noDraw);
    EXPECT_FALSE(d.options.noDraw);
    // A lone "-" is accepted as the script's value although it starts like an option.
    EXPECT_EQ(parse({"--headless", "--script", "-"}).options.script, "-");
    EXPECT_EQ(o.frameStats, "f.txt");
    EXPECT_EQ(o.certFolder, "/c");
}

TEST(Options, RefusesBadValues) {
    // Each row is one command line: an unknown option, a missing value, or a value out of form or
    // range. "12x" has digits followed by junk, the twenty nines exceed 2^64 - 1 (about 1.8e19),
    // and "10x10" is well formed but refused for its size.
    const std::vector<std::vector<const char*>> bad = {
        {"--lang", "fr"}, {"--lang"}, {"--seed", "-3"}, {"--seed", "12x"}, {"--seed", "99999999999999999999"}, {"--frame", "800"},
        {"--frame", "10x10"}, {"--frame", "800x600x2"}, {"--build", "steam"}, {"--bogus"}, {"--script"}, {"--frame-stats"},
        {"--cert-folder"},
    };
    for (const auto& args : bad) {
        auto r = parse(args);
        EXPECT_NE(r.error, "") << args[0];
    }
}

TEST(Options, HelpNamesEveryOption) {
    auto text = minehost::usageText();
    // The list is kept by hand: a new option missing from the help text goes unnoticed until it is
    // added here.
    for (const char* opt : {"--headless", "--script", "--store", "--lang", "--seed", "--data", "--frame",
                            "--ad-server", "--offline", "--build", "--no-ads", "--sim-clock", "--no-draw",
                            "--frame-stats", "--cert-folder", "--help"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
}
