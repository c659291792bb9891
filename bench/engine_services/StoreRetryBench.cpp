// What a frame pays for a store whose file refuses writes: one retry of the kept writes on a
// 200 MB store, for each way the file can refuse them, beside a frame with nothing kept. The goal:
// a retry frame within 2 ms of a normal one (no reopen, check or reload of the whole file).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/KeyValueStore.h"

namespace ember {
namespace {

constexpr int kMegabytes = 200;
// The store tries the file again no sooner than this after the last try.
constexpr auto kRetryInterval = std::chrono::milliseconds(260);

std::string scratchDir() {
    return (std::filesystem::temp_directory_path() / ("ember-retry-bench-" + std::to_string(getpid()))).string();
}

// A player's store grown to 200 MB (its values and some large ones), made once per run and
// removed at its end.
const std::string& bigStore() {
    static const std::string path = [] {
        std::string dir = scratchDir();
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        std::string file = dir + "/progress.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kMegabytes; ++i) {
            std::string sql = "INSERT INTO kv VALUES('big" + std::to_string(i) + "', zeroblob(1048576))";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "INSERT INTO kv VALUES('KEY_CLEAR_COUNT_EASY', 57); COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

void retryFrame(benchmark::State& state, faultvfs::Fault fault, bool atOpen) {
    setLogEcho(getenv("BENCH_LOG") != nullptr);
    KeyValueStore store;
    store.setVfs(faultvfs::install());
    faultvfs::set(atOpen ? fault : faultvfs::Fault::None);
    store.open(bigStore());
    faultvfs::set(fault);
    static int clears = 57;
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", ++clears);  // kept: the file refuses it (a new value each run)
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(kRetryInterval);
        state.ResumeTiming();
        store.retryKeptWrites();
    }
    state.counters["kept"] = benchmark::Counter(static_cast<double>(store.keptWriteCount()), benchmark::Counter::kDefaults);
    if (getenv("BENCH_LOG")) std::fprintf(stderr, "kept %zu\n", store.keptWriteCount());
    faultvfs::set(faultvfs::Fault::None);
    store.close();
    setLogEcho(true);
}

void BM_FrameWithNothingKept(benchmark::State& state) {
    KeyValueStore store;
    store.open(bigStore());
    for (auto _ : state) store.retryKeptWrites();
    store.close();
}
BENCHMARK(BM_FrameWithNothingKept)->Unit(benchmark::kMicrosecond);

void BM_RetryFrameReadOnlyAtLaunch(benchmark::State& s) { retryFrame(s, faultvfs::Fault::ReadOnly, true); }
void BM_RetryFrameReadOnly(benchmark::State& s) { retryFrame(s, faultvfs::Fault::ReadOnly, false); }
void BM_RetryFrameFullDisk(benchmark::State& s) { retryFrame(s, faultvfs::Fault::Full, false); }
void BM_RetryFrameIoError(benchmark::State& s) { retryFrame(s, faultvfs::Fault::IoError, false); }
void BM_RetryFrameLocked(benchmark::State& s) { retryFrame(s, faultvfs::Fault::Locked, false); }
BENCHMARK(BM_RetryFrameReadOnlyAtLaunch)->Unit(benchmark::kMicrosecond)->Iterations(12);
BENCHMARK(BM_RetryFrameReadOnly)->Unit(benchmark::kMicrosecond)->Iterations(12);
BENCHMARK(BM_RetryFrameFullDisk)->Unit(benchmark::kMicrosecond)->Iterations(12);
BENCHMARK(BM_RetryFrameIoError)->Unit(benchmark::kMicrosecond)->Iterations(12);
BENCHMARK(BM_RetryFrameLocked)->Unit(benchmark::kMicrosecond)->Iterations(12);

}  // namespace
}  // namespace ember
