// One run of the game's window, measured from outside on the X display in DISPLAY:
//   exec -> the window mapped -> its first painted frame (the first time pixels in the middle of
//   the window are not black), the resident, private and private dirty memory at --memory-at
//   seconds, the CPU used by the game (all its threads) and by the X server between --rest-from
//   and --rest-to seconds, and, from the game's --frame-stats file, the frames run, drawn and
//   swapped a second over the same stretch. Prints one line of name=value pairs; exit status 1
//   when the window never showed.
//
//   window_probe [--xserver-pid PID] [--memory-at S] [--rest-from S] [--rest-to S] -- MINE ARGS...
//   window_probe --board-script    prints the script lines that take a fresh launch to the EASY
//                                  board, its slide-ins over (the tests' way to the board)
//   window_probe --title-script    prints the lines that take a fresh launch to the title menu
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/SpawnProcess.h"
#include "tests/support/ToPlayScreen.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// CPU time of every thread of a process, in seconds (scheduler nanoseconds, not clock ticks).
double cpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

// A "Name:   N kB" line of a /proc file, in MiB; -1 when absent.
double procKib(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    double sum = -1;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) sum = std::atof(line.c_str() + name.size() + 1) / 1024;
    return sum;
}

struct FrameCounts {
    double at = -1;
    double run = 0, drawn = 0, swapped = 0;
};

// The stats line written closest to `seconds` after the game started.
FrameCounts countsAt(const std::string& file, double seconds) {
    std::ifstream in(file);
    FrameCounts best, c;
    while (in >> c.at >> c.run >> c.drawn >> c.swapped)
        if (best.at < 0 || std::abs(c.at - seconds) < std::abs(best.at - seconds)) best = c;
    return best;
}

bool middleIsPainted(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    // A band across the middle: the board and its background are there on every screen.
    int bandH = 8, y = a.height / 2 - bandH / 2;
    XImage* img = XGetImage(d, w, 0, y, static_cast<unsigned>(a.width), static_cast<unsigned>(bandH), AllPlanes, ZPixmap);
    if (!img) return false;
    bool painted = false;
    for (int yy = 0; yy < bandH && !painted; ++yy)
        for (int x = 0; x < a.width && !painted; ++x) painted = (XGetPixel(img, x, yy) & 0xffffff) != 0;
    XDestroyImage(img);
    return painted;
}

void sleepUntil(Clock::time_point t0, double seconds) {
    std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--board-script") == 0) {
        std::fputs((testflow::toPlayScreen(1) + "wait 0.5\n").c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--title-script") == 0) {
        std::fputs(testflow::toTitleMenu().c_str(), stdout);
        return 0;
    }
    pid_t xserver = 0;
    double memoryAt = 3, restFrom = 3, restTo = 13;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "0";
        if (a == "--xserver-pid") xserver = std::atoi(v), ++i;
        else if (a == "--memory-at") memoryAt = std::atof(v), ++i;
        else if (a == "--rest-from") restFrom = std::atof(v), ++i;
        else if (a == "--rest-to") restTo = std::atof(v), ++i;
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: window_probe [--xserver-pid PID] [--memory-at S] [--rest-from S] [--rest-to S] -- MINE ARGS...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "window_probe: no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    char statsPattern[] = "/tmp/window-probe-XXXXXX";
    int statsFd = mkstemp(statsPattern);
    if (statsFd >= 0) close(statsFd);
    std::string stats = statsPattern;
    std::vector<std::string> args(argv + i + 1, argv + argc);
    args.push_back("--frame-stats");
    args.push_back(stats);
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawnprocess::start(args);
    if (pid < 0) {
        std::fprintf(stderr, "window_probe: cannot start %s\n", args[0].c_str());
        return 2;
    }

    // The map, then the first painted frame (polled, about every 0.2 ms).
    Window w = 0;
    double mapMs = -1, paintMs = -1;
    while (msSince(t0) < 10000 && paintMs < 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !w && e.xmap.event == root) {
                w = e.xmap.window;
                mapMs = msSince(t0);
            }
        }
        if (w && middleIsPainted(d, w)) {
            paintMs = msSince(t0);
            break;
        }
        if (!w) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 1);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    sleepUntil(t0, memoryAt);
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    double rss = procKib(status, "VmRSS"), anon = procKib(status, "RssAnon");
    const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    // Private_Clean holds the pages of shared libraries that no other process maps at this moment
    // (libLLVM's code under the software GL driver is about 10 MiB of it): the figure rises and
    // falls with what else runs on the machine. The dirty part is the game's own either way.
    double privDirty = procKib(rollup, "Private_Dirty");
    double priv = procKib(rollup, "Private_Clean") + privDirty;

    sleepUntil(t0, restFrom);
    double cpu0 = cpuSeconds(pid), x0 = xserver ? cpuSeconds(xserver) : 0;
    sleepUntil(t0, restTo);
    double cpu1 = cpuSeconds(pid), x1 = xserver ? cpuSeconds(xserver) : 0;
    double span = restTo - restFrom;

    kill(pid, SIGTERM);
    int st = 0;
    waitpid(pid, &st, 0);
    FrameCounts a = countsAt(stats, restFrom), b = countsAt(stats, restTo);
    std::remove(stats.c_str());
    double dt = b.at - a.at > 0 ? b.at - a.at : 1;

    std::printf("map_ms=%.1f paint_ms=%.1f blank_ms=%.1f rss_mib=%.1f private_mib=%.1f private_dirty_mib=%.1f anon_mib=%.1f cpu_pct=%.2f "
                "xserver_cpu_pct=%.2f run_per_s=%.1f drawn_per_s=%.2f swapped_per_s=%.2f\n",
                mapMs, paintMs, paintMs >= 0 && mapMs >= 0 ? paintMs - mapMs : -1, rss, priv, privDirty, anon,
                100 * (cpu1 - cpu0) / span, 100 * (x1 - x0) / span, (b.run - a.run) / dt, (b.drawn - a.drawn) / dt,
                (b.swapped - a.swapped) / dt);
    XCloseDisplay(d);
    return paintMs >= 0 ? 0 : 1;
}
