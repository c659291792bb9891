// How long the work that is done anew on every use takes: a text lookup (the dictionary is read
// on every call), a stage-table load (read when the play screen is built) and the end-of-game
// achievement check (table load, statistics and flags in the store).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "data/Performance.h"
#include "data/Stage.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "platform/LocalizedText.h"
#include "progress/AchievementCheck.h"

namespace fs = std::filesystem;

namespace {

// Game-sized data: a dictionary of about a hundred texts, a ten-stage table, a 34-entry
// achievement table, all in a temp directory; a fresh store beside them.
struct World {
    fs::path dir;
    World() {
        dir = fs::temp_directory_path() / ("progress_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (int i = 0; i < 100; ++i)
            plist.append("<key>KEYTEXT").append(std::to_string(i)).append("</key><string>A text of the game, number ")
                .append(std::to_string(i)).append(", long enough to be a sentence.</string>");
        plist += "<key>KEYLANGUAGE</key><string>EN</string></dict></plist>\n";
        write("Localized_en.plist", plist);
        std::string stages = "{";
        for (int s = 1; s <= 10; ++s)
            stages.append(s > 1 ? "," : "").append("\"").append(std::to_string(s))
                .append("\": {\"banmen_x\": 30, \"banmen_y\": 16, \"bomb\": 99, \"getpoint\": 10}");
        write("stage_hard.json", stages + "}");
        std::string names = "\"\"", pts = "0";
        for (int id = 0; id < 34; ++id) {
            names.append(",\"Achievement number ").append(std::to_string(id)).append("\"");
            pts.append(",").append(std::to_string(10 + id));
        }
        write("performance_easy_en.json", "{\"1\":{\"performancename\":[" + names + "],\"getpt\":[" + pts + "]}}");
        ember::setLogEcho(false);
        ember::FileUtils::shared().setSearchPaths({dir.string() + "/"});
        ember::KeyValueStore::shared().open((dir / "store.sqlite").string());
        setLanguageSource([] { return std::string("en"); });
    }
    ~World() {
        ember::KeyValueStore::shared().close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

World& world() {
    static World w;
    return w;
}

void BM_LocalizedTextLookup(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(LocalizedText("KEYTEXT57"));
}
BENCHMARK(BM_LocalizedTextLookup);

void BM_StageTableLoad(benchmark::State& state) {
    world();
    for (auto _ : state) {
        Stage s(7, 3);
        benchmark::DoNotOptimize(s.getBomb());
    }
}
BENCHMARK(BM_StageTableLoad);

void BM_AchievementCheck(benchmark::State& state) {
    world();
    const GameFacts game{1, true, false, 42.5f, 20, false};
    for (auto _ : state) {
        const Performance table(1);
        std::vector<int> results(static_cast<size_t>(table.getAllCount()), 0);
        checkAchievements(game, table, results);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_AchievementCheck);

}  // namespace

BENCHMARK_MAIN();
