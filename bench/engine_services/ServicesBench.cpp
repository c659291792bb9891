// What the game pays for its services: a store read, a store write with its flush, loading a
// localisation-sized dictionary, and the per-frame HTTP dispatch when nothing has arrived.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/store/KeyValueStore.h"

namespace ember {
namespace {

// The process id in the name keeps two runs at the same time apart. Within one run every call
// gives the same path, so each benchmark removes the directory at its end and the next one starts
// with an empty store.
std::string scratchDir() {
    std::string dir = (std::filesystem::temp_directory_path() / ("ember-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_StoreGetInteger(benchmark::State& state) {
    std::string dir = scratchDir();
    KeyValueStore store;
    store.open(dir + "/bench.sqlite");
    // Written before the timed loop, so every read finds an existing key and the write costs the
    // measurement nothing.
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey("KEY_PLAY_COUNT_EASY"));
    store.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreGetInteger);

void BM_StoreSetIntegerAndFlush(benchmark::State& state) {
    std::string dir = scratchDir();
    KeyValueStore store;
    store.open(dir + "/bench.sqlite");
    int i = 0;
    for (auto _ : state) {
        // The value changes on each pass (1, 2, 3 and so on), so no write repeats the one before
        // it.
        store.setIntegerForKey("KEY_PLAY_COUNT_EASY", ++i);
        // Flushed inside the loop, so each iteration pays for its own write instead of letting
        // them gather.
        store.flush();
    }
    store.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetIntegerAndFlush)->Unit(benchmark::kMicrosecond);

void BM_PlistDictionaryLoad100Keys(benchmark::State& state) {
    std::string dir = scratchDir();
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // timed loop reads it.
        std::ofstream out(dir + "/Localized_en.plist");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (int i = 0; i < 100; ++i)
            out << "  <key>KEYTEXT" << i << "</key><string>A localised text number " << i << " of the game</string>\n";
        out << "</dict>\n</plist>\n";
    }
    // The search paths are shared by the whole process: they point at the scratch directory only
    // while the bare file name is looked up, then go back for later benchmarks.
    auto saved = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({dir});
    for (auto _ : state) benchmark::DoNotOptimize(readPlistDictionary("Localized_en.plist"));
    FileUtils::shared().setSearchPaths(saved);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlistDictionaryLoad100Keys)->Unit(benchmark::kMicrosecond);

void BM_HttpDispatchWithNothingReady(benchmark::State& state) {
    // No request is ever given to this client, so each pass times the empty case alone.
    HttpClient client;
    for (auto _ : state) benchmark::DoNotOptimize(client.dispatchPending());
}
BENCHMARK(BM_HttpDispatchWithNothingReady);

// Resident memory in bytes (Linux's /proc/self/statm).
double residentBytes() {
    // The first two fields count pages, so 2560 resident pages of 4096 bytes give 10485760. If the
    // file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A million host calls that log two lines each (nativeCloseWebViewRank's), as a long session's
// bridge does: what the kept log costs in memory afterwards.
void BM_LogMemoryAfterAMillionHostCalls(benchmark::State& state) {
    setLogEcho(false);
    for (auto _ : state) {
        // Emptied before the baseline is taken, so lines kept from earlier work are not held
        // during the measurement.
        clearCapturedLog();
        const double before = residentBytes();
        for (int call = 0; call < 1000000; ++call) {
            logLine("--- CLOSE\xE3\x82\xAA\xE3\x83\x96\xE3\x82\xB6\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC 1");
            logLine("--- CLOSE\xE3\x82\xAA\xE3\x83\x96\xE3\x82\xB6\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC 2");
        }
        // Measured while the log still holds its lines; the clearing comes after the loop.
        state.counters["rss_growth_MB"] = (residentBytes() - before) / (1024.0 * 1024.0);
    }
    clearCapturedLog();
    setLogEcho(true);
}
// One iteration already makes the million calls, and the counter keeps only the last pass's value.
BENCHMARK(BM_LogMemoryAfterAMillionHostCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember
