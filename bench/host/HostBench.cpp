// The `mine` host run headless as a player runs it, one child process an iteration.
//
// Start-up: wall time from spawning the process to its exit, for a script that draws the first
// frame and quits, and for one that quits before any frame (start-up and exit alone); the
// difference is the first frame.
//
// Title menu: wall time from spawn to exit of a run that stops on the first frame where the title
// menu is the running screen (the logo and the fade played on simulated time, so the wall time
// is what the machine spends on them); and the cost of one title -> record -> title round trip,
// runs with it against the same runs without, interleaved.
//
// Peak memory: a run that plays the EASY stage 1 board to its end. The panel centres come from a
// dump of the first frame; a probe run taps them in board order with a dump after each tap and
// finds the tap that ends the stage (a clear or a game over), and the measured runs replay those
// taps with the same seed. The child's peak resident set comes from wait4()'s rusage.
#include <benchmark/benchmark.h>
#include <picojson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SpawnProcess.h"
#include "tests/support/ToPlayScreen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerSecond = 60;
constexpr int kFramesAfterTap = 15;      // a quarter of a second between taps
constexpr int kFramesAfterEnd = 2 * kFramesPerSecond;  // the end banner and its sound play

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/host-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Run {
    bool ok = false;
    std::string why;      // when not ok
    double seconds = 0;   // wall time, spawn to exit
    long peakRssBytes = 0;
    double childCpuSeconds = 0;
};

double toSeconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `mine --headless` on the script with a fresh store; its output goes to out.txt in `dir`.
Run runMine(const TempDir& dir, const std::string& script) {
    Run run;
    const std::string scriptFile = dir.file("script.txt"), store = dir.file("store.sqlite"), out = dir.file("out.txt");
    std::ofstream(scriptFile, std::ios::binary) << script;
    std::error_code ec;
    fs::remove(store, ec);  // every run is a first launch

    // The launch sends the ad-value requests even offline; they go to a closed loopback port, so
    // no run waits on a name lookup of the real server.
    std::vector<std::string> args = {MINE_HOST_EXE, "--headless", "--offline", "--ad-server", "http://127.0.0.1:9/",
                                     "--seed",      "7",          "--script",  scriptFile,    "--store",
                                     store,         "--data",     MINE_ASSET_DIR};
    spawnprocess::Streams streams;
    streams.out = out;
    streams.err = "";  // standard error with the output

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnprocess::start(args, streams);
    if (pid < 0) {
        run.why = "cannot start " + args[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.why = "lost the child process";
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakRssBytes = usage.ru_maxrss * 1024L;  // Linux gives kilobytes
    run.childCpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.why = "mine did not exit cleanly: " + readFile(out).substr(0, 400);
        return run;
    }
    run.ok = true;
    return run;
}

// ---- start-up ----------------------------------------------------------------------------------

void startUp(benchmark::State& state, const std::string& script) {
    TempDir dir;
    if (!dir.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const Run run = runMine(dir, script);
        if (!run.ok) {
            state.SkipWithError(run.why.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        cpu += run.childCpuSeconds;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_StartToFirstFrame(benchmark::State& state) { startUp(state, "frames 1\nquit\n"); }
// One run a repetition: the median stands against a busy machine's odd slow start.
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_StartAndExitWithoutAFrame(benchmark::State& state) { startUp(state, "frames 0\nquit\n"); }
BENCHMARK(BM_StartAndExitWithoutAFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// ---- a stage played to its end -----------------------------------------------------------------

using Object = picojson::object;

void walk(const picojson::value& node, const std::function<void(const Object&)>& visit) {
    if (!node.is<Object>()) return;
    const Object& o = node.get<Object>();
    visit(o);
    auto children = o.find("children");
    if (children != o.end() && children->second.is<picojson::array>())
        for (const auto& c : children->second.get<picojson::array>()) walk(c, visit);
}

std::string text(const Object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
}
double number(const Object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->second.is<double>() ? it->second.get<double>() : 0;
}

bool readDump(const std::string& path, picojson::value& dump) {
    return picojson::parse(dump, readFile(path)).empty() && dump.is<Object>() && dump.contains("scene");
}

struct Point {
    int x, y;
};

// Screen centres of the closed panels, in the dump's (board) order.
std::vector<Point> panelCentres(const picojson::value& dump) {
    std::vector<Point> out;
    walk(dump.get("scene"), [&](const Object& n) {
        if (text(n, "kind") == "Sprite" && text(n, "image") == "back_panel.png")
            out.push_back({static_cast<int>(number(n, "wx")), static_cast<int>(number(n, "wy"))});
    });
    return out;
}

// "clear", "game over" or "" from the banner on the screen.
std::string outcome(const picojson::value& dump) {
    std::string result;
    walk(dump.get("scene"), [&](const Object& n) {
        const std::string image = text(n, "image");
        if (image == "sorvik_stageclear.png") result = "clear";
        if (image == "sorvik_gameover.png") result = "game over";
    });
    return result;
}

std::string tapLine(Point p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes " + std::to_string(kFramesAfterTap) + "\n";
}

struct PlayedStage {
    std::string script;  // ends with quit
    int frames = 0, taps = 0;
    std::string outcome, why;
};

// The way to the EASY board, its slide-ins played out.
const std::string kToBoard = testflow::toPlayScreen(1) + "frames 20\n";

// Finds the taps that end the stage and the script that plays them.
PlayedStage planStage(const TempDir& dir) {
    PlayedStage plan;
    Run run = runMine(dir, kToBoard + "dump " + dir.file("first.json") + "\nquit\n");
    picojson::value dump;
    if (!run.ok || !readDump(dir.file("first.json"), dump)) {
        plan.why = run.ok ? "no dump of the first frame" : run.why;
        return plan;
    }
    const std::vector<Point> panels = panelCentres(dump);
    if (panels.empty()) {
        plan.why = "no back_panel.png sprite on the first frame";
        return plan;
    }

    std::string probe = kToBoard;
    for (size_t i = 0; i < panels.size(); ++i) probe += tapLine(panels[i]) + "dump " + dir.file("tap" + std::to_string(i) + ".json") + "\n";
    run = runMine(dir, probe + "quit\n");
    if (!run.ok) {
        plan.why = run.why;
        return plan;
    }
    std::string played = kToBoard;
    for (size_t i = 0; i < panels.size() && plan.outcome.empty(); ++i) {
        played += tapLine(panels[i]);
        if (readDump(dir.file("tap" + std::to_string(i) + ".json"), dump)) plan.outcome = outcome(dump);
        plan.taps = static_cast<int>(i) + 1;
    }
    if (plan.outcome.empty()) {
        plan.why = "tapping every panel did not end the stage";
        return plan;
    }
    plan.script = played + "frames " + std::to_string(kFramesAfterEnd) + "\n";
    plan.frames = plan.taps * kFramesAfterTap + kFramesAfterEnd;  // on the board

    // The replay ends the same way (the seed fixes the mines).
    run = runMine(dir, plan.script + "dump " + dir.file("replay.json") + "\nquit\n");
    if (!run.ok || !readDump(dir.file("replay.json"), dump) || outcome(dump) != plan.outcome) {
        plan.why = run.ok ? "the replay of the taps did not end the stage the same way" : run.why;
        return plan;
    }
    plan.script += "quit\n";
    return plan;
}

void BM_PeakMemoryPlayingAStage(benchmark::State& state) {
    TempDir dir;
    if (!dir.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const PlayedStage plan = planStage(dir);
    if (!plan.why.empty()) {
        state.SkipWithError(plan.why.c_str());
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const Run run = runMine(dir, plan.script);
        if (!run.ok) {
            state.SkipWithError(run.why.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssBytes);
    }
    // A spawned child starts out on this process's memory; its peak only says something when
    // it is above this process's own.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    if (peak <= self.ru_maxrss * 1024L) {
        state.SkipWithError("the child's peak is not above this process's own; it cannot be told apart");
        return;
    }
    state.counters["peak_rss"] = benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kDefaults,
                                                    benchmark::Counter::OneK::kIs1024);
    state.counters["frames"] = plan.frames;
    state.counters["taps"] = plan.taps;
    state.SetLabel("EASY stage 1, " + plan.outcome);
}
BENCHMARK(BM_PeakMemoryPlayingAStage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- the title menu ----------------------------------------------------------------------------

// The class of the running scene's screen in a dump ("" during a transition).
std::string runningScreen(const picojson::value& dump) {
    const auto& scene = dump.get("scene");
    if (!scene.is<Object>() || !scene.contains("children")) return "";
    const auto& children = scene.get("children");
    if (!children.is<picojson::array>() || children.get<picojson::array>().empty()) return "";
    const auto& first = children.get<picojson::array>().front();
    return first.is<Object>() ? text(first.get<Object>(), "class") : "";
}

// The first frame (counted from the launch) on which the title menu is the running screen, or 0.
int framesToTitleMenu(const TempDir& dir) {
    std::string probe;
    constexpr int kLast = 2 * kFramesPerSecond;
    for (int f = 1; f <= kLast; ++f) probe += "frames 1\ndump " + dir.file("f" + std::to_string(f) + ".json") + "\n";
    if (!runMine(dir, probe + "quit\n").ok) return 0;
    for (int f = 1; f <= kLast; ++f) {
        picojson::value dump;
        if (readDump(dir.file("f" + std::to_string(f) + ".json"), dump) && runningScreen(dump) == "Top") return f;
    }
    return 0;
}

void BM_StartToTitleMenu(benchmark::State& state) {
    TempDir dir;
    const int frames = dir.ok() ? framesToTitleMenu(dir) : 0;
    if (frames == 0) {
        state.SkipWithError("the title menu never became the running screen");
        return;
    }
    startUp(state, "frames " + std::to_string(frames) + "\nquit\n");
    state.counters["game_ms"] = 1000.0 * frames / kFramesPerSecond;  // logo and fade, simulated
}
BENCHMARK(BM_StartToTitleMenu)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_TitleRecordTitleRoundTrip(benchmark::State& state) {
    TempDir dir;
    const int frames = dir.ok() ? framesToTitleMenu(dir) : 0;
    if (frames == 0) {
        state.SkipWithError("the title menu never became the running screen");
        return;
    }
    const std::string toTitle = "frames " + std::to_string(frames) + "\n";
    // RECORD, then the record screen's return button (left, above the banner); a frame each for
    // the new screen to be built and drawn.
    const std::string roundTrip = toTitle + "tap 405 389\nframes 1\ntap 105 170\nframes 1\n";
    picojson::value dump;
    if (!runMine(dir, roundTrip + "dump " + dir.file("back.json") + "\nquit\n").ok ||
        !readDump(dir.file("back.json"), dump) || runningScreen(dump) != "Top") {
        state.SkipWithError("the round trip did not end on the title menu");
        return;
    }
    double with = 0, without = 0;
    for (auto _ : state) {
        const Run a = runMine(dir, roundTrip + "quit\n");
        const Run b = runMine(dir, toTitle + "frames 2\nquit\n");
        if (!a.ok || !b.ok) {
            state.SkipWithError((a.ok ? b.why : a.why).c_str());
            return;
        }
        state.SetIterationTime(a.seconds);
        with += a.seconds;
        without += b.seconds;
    }
    state.counters["round_trip_ms"] =
        benchmark::Counter((with - without) * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleRecordTitleRoundTrip)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
