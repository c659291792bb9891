// Writes the script of the JVM frame test and draws its pictures with the headless runner: the
// same seeded moments that the JVM test then replays through the renderer natives.
//   jvm_frames_reference MINE ASSETS DIR  ->  DIR/frames.txt, DIR/<name>.png for each screenshot
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/ToPlayScreen.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: jvm_frames_reference MINE ASSETS DIR\n");
        return 2;
    }
    const std::string mine = argv[1], assets = argv[2], dir = argv[3];
    // The board as it opens, then the first tap at its centre.
    const std::string script = testflow::toPlayScreen(1) + "frames 30\nscreenshot " + dir +
                               "/board.png\ntap 405 719\nframes 30\nscreenshot " + dir + "/opened.png\n";
    std::ofstream(dir + "/frames.txt") << script;
    std::remove((dir + "/reference.db").c_str());
    // The ad-value requests go to a closed loopback port: the test reaches no other machine.
    const std::string options = " --headless --seed 7 --offline --no-ads --lang en --ad-server http://127.0.0.1:9/";
    const std::string cmd = mine + options + " --frame 810x1438 --data " +
                            assets + " --store " + dir + "/reference.db --script " + dir + "/frames.txt";
    const int rc = std::system(cmd.c_str());
    if (rc != 0) {
        std::fprintf(stderr, "jvm_frames_reference: %s failed (%d)\n", cmd.c_str(), rc);
        return 1;
    }

    // The runner's own frame on the same opened board, for the JVM run's figure to stand beside:
    // the same run with 240 frames more, less the run without them.
    auto timed = [&](int extra) {
        const std::string lines = testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes " + std::to_string(30 + extra) + "\n";
        std::ofstream(dir + "/timing.txt") << lines;
        std::remove((dir + "/timing.db").c_str());
        const auto start = std::chrono::steady_clock::now();
        std::system((mine + options + " --data " + assets + " --store " + dir +
                     "/timing.db --script " + dir + "/timing.txt > /dev/null 2>&1").c_str());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const int extra = 240;
    const double ms = (timed(extra) - timed(0)) / extra;
    std::printf("headless runner on the opened EASY board: %.3f ms a frame over %d frames\n", ms, extra);
    return 0;
}
