// How long the work that is done anew on every use takes: a text lookup (the dictionary is read
// on every call), a stage-table load (read when the play screen is built), the end-of-game
// achievement check (table load, statistics and flags in the store) and the store write of the
// stage in play that every move adds.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
#include "progress/StageSave.h"
#include "rules/StagePlay.h"

namespace fs = std::filesystem;

namespace {

// Game-sized data: a dictionary of about a hundred texts, a ten-stage table, a 34-entry
// achievement table, all in a temp directory; a fresh store beside them.
struct World {
    fs::path dir;
    World() {
        dir = fs::temp_directory_path() / ("progress_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write("Localized_en.plist", dictionaryXml());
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
    static std::string dictionaryXml() {
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (int i = 0; i < 100; ++i)
            plist.append("<key>KEYTEXT").append(std::to_string(i)).append("</key><string>A text of the game, number ")
                .append(std::to_string(i)).append(", long enough to be a sentence.</string>");
        plist += "<key>KEYLANGUAGE</key><string>EN</string></dict></plist>\n";
        return plist;
    }
};

World& world() {
    static World w;
    return w;
}

// Arg 0: the dictionary in XML; 1: the same in the binary form the game ships.
void BM_LocalizedTextLookup(benchmark::State& state) {
    World& w = world();
    const std::string xml = w.dictionaryXml();
    if (state.range(0) == 0) {
        w.write("Localized_en.plist", xml);
    } else {
        plist_t root = nullptr;
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        std::ofstream(w.dir / "Localized_en.plist", std::ios::binary) << std::string(bytes, length);
        std::free(bytes);
        plist_free(root);
    }
    for (auto _ : state) benchmark::DoNotOptimize(LocalizedText("KEYTEXT57"));
    state.SetLabel(state.range(0) ? "binary" : "XML");
}
BENCHMARK(BM_LocalizedTextLookup)->Arg(0)->Arg(1);

// The dictionaries the game ships (built assets), in both languages.
void BM_LocalizedTextLookupShipped(benchmark::State& state) {
    world();
    const std::string assets = std::string(MINE_ASSET_DIR) + "/";
    if (!fs::exists(assets + "Localized_en.plist")) {
        state.SkipWithError("the built assets are missing (build the assets target)");
        return;
    }
    const std::string lang = state.range(0) ? "ja" : "en";
    auto saved = ember::FileUtils::shared().searchPaths();
    ember::FileUtils::shared().setSearchPaths({assets});
    setLanguageSource([lang] { return lang; });
    for (auto _ : state) benchmark::DoNotOptimize(LocalizedText("KEYRECORDB5"));
    setLanguageSource([] { return std::string("en"); });
    ember::FileUtils::shared().setSearchPaths(saved);
    state.SetLabel(lang);
}
BENCHMARK(BM_LocalizedTextLookupShipped)->Arg(0)->Arg(1);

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

// The saved forms of a played HARD stage (30 x 16, 99 mines): one a move, from the first tap
// to the last before the clear, every safe panel opened in board order and every mine flagged.
std::vector<std::string> playedStageForms() {
    struct Keep final : board::StageRecords {
        std::vector<std::string> forms;
        void keep(const std::string& saved, bool) override { forms.push_back(saved); }
        board::EndAward recordEnd(const board::EndFacts&) override { return {}; }
    } records;
    uint32_t next = 12345;
    board::StagePlay play;
    play.setRecords(&records);
    play.begin(3, 1, {30, 16}, 99, [&] { return next = next * 1103515245u + 12345u; });
    play.tap(240);
    for (int i = 0; i < play.board().size() && !play.ended(); ++i) {
        if (play.board().isOpened(i)) continue;
        play.setFlagMode(play.board().isMine(i));
        play.tap(i);
    }
    return records.forms;
}

// One move's store write of the stage in play (as the play screen makes it: one store unit),
// over every move of a played stage; "median_us" is the median write.
void BM_SavedStageWritePerMove(benchmark::State& state) {
    world();
    static const std::vector<std::string> forms = playedStageForms();
    std::vector<double> micros;
    size_t k = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        {
            ember::KeyValueStore::Batch unit;
            stagesave::write(forms[k++ % forms.size()]);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["moves"] = static_cast<double>(forms.size());
    state.counters["bytes"] = static_cast<double>(forms.back().size());
}
BENCHMARK(BM_SavedStageWritePerMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
