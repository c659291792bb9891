// Writes the scripts of the JVM tests and has the headless runner play them first: the same seeded
// moments the JVM tests then replay through the natives alone, and what the runner saw of them.
//   jvm_frames_reference MINE ASSETS DIR  ->
//     DIR/title_ja.png, title_en.png  the title menu in each language
//     DIR/frames.txt, board.png, opened.png, frames.sounds   the way to the board and the first tap
//     DIR/data/                      the built assets with an EASY table of the test's own (8 x 8, 6 mines)
//     DIR/clear.txt, clear.message   on that data: the first tap, every safe panel, the share; its command
//     DIR/again.txt, stage2.png      a second launch on the clear's store: the play screen of the next stage
// Files hold one item a line, so the Java side reads them without a JSON reader.
#include <picojson.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ToPlayScreen.h"

namespace fs = std::filesystem;
using Node = picojson::object;

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool readDump(const std::string& path, picojson::value& out) {
    return picojson::parse(out, readText(path)).empty() && out.is<Node>();
}

std::string tapLine(double x, double y) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f\n", x, y);
    return line;
}

void allNodes(const Node& n, std::vector<const Node*>& out) {
    out.push_back(&n);
    auto it = n.find("children");
    if (it == n.end() || !it->second.is<picojson::array>()) return;
    for (const auto& c : it->second.get<picojson::array>())
        if (c.is<Node>()) allNodes(c.get<Node>(), out);
}

double num(const Node& n, const char* key) {
    auto it = n.find(key);
    return it != n.end() && it->second.is<double>() ? it->second.get<double>() : 0;
}

std::string str(const Node& n, const char* key) {
    auto it = n.find(key);
    return it != n.end() && it->second.is<std::string>() ? it->second.get<std::string>() : "";
}

// Taps that open every safe panel still closed, skipping those an earlier tap's flood fill opens;
// the last one clears the board. Panels: tag 1 closed, 2 opened, 3 mine.
std::string safeTaps(const Node& dump) {
    std::vector<const Node*> nodes, panels;
    allNodes(dump.at("scene").get<Node>(), nodes);
    for (const Node* n : nodes)
        if (str(*n, "image") == "back_panel.png") panels.push_back(n);
    std::vector<double> xs, ys;
    for (const Node* p : panels) {
        xs.push_back(num(*p, "wx"));
        ys.push_back(num(*p, "wy"));
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end(), [](double a, double b) { return std::fabs(a - b) < 1; }), v->end());
    }
    auto index = [](const std::vector<double>& v, double x) {
        return static_cast<int>(std::find_if(v.begin(), v.end(), [&](double e) { return std::fabs(e - x) < 1; }) - v.begin());
    };
    std::map<std::pair<int, int>, int> state;
    for (const Node* p : panels) state[{index(xs, num(*p, "wx")), index(ys, num(*p, "wy"))}] = static_cast<int>(num(*p, "tag"));
    auto isMine = [&](std::pair<int, int> c) { return state.count(c) && state[c] == 3; };
    std::set<std::pair<int, int>> opened;
    for (const auto& [c, tag] : state)
        if (tag == 2) opened.insert(c);
    std::string lines;
    for (const auto& [c, tag] : state) {
        if (tag != 1 || opened.count(c)) continue;
        lines += tapLine(xs[static_cast<size_t>(c.first)], ys[static_cast<size_t>(c.second)]) + "frames 2\n";
        std::vector<std::pair<int, int>> todo{c};
        while (!todo.empty()) {
            auto p = todo.back();
            todo.pop_back();
            if (!state.count(p) || isMine(p) || !opened.insert(p).second) continue;
            int around = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) around += isMine({p.first + dx, p.second + dy});
            if (around == 0)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) todo.push_back({p.first + dx, p.second + dy});
        }
    }
    return lines;
}

void writeLines(const std::string& path, const picojson::value& dump, const char* member) {
    std::ofstream out(path);
    for (const auto& v : dump.get(member).get<picojson::array>()) {
        if (v.is<std::string>()) out << v.get<std::string>() << "\n";
        if (v.is<Node>()) out << str(v.get<Node>(), "title") << "|" << str(v.get<Node>(), "text") << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: jvm_frames_reference MINE ASSETS DIR\n");
        return 2;
    }
    const std::string mine = argv[1], assets = argv[2], dir = argv[3];
    // The ad-value requests go to a closed loopback port: the test reaches no other machine.
    const std::string options = " --headless --seed 7 --offline --no-ads --lang en --ad-server http://127.0.0.1:9/ --frame 810x1438";
    auto run = [&](const std::string& data, const std::string& store, const std::string& script, const std::string& name) {
        std::ofstream(dir + "/" + name) << script;
        const std::string cmd = mine + options + " --data " + data + " --store " + store + " --script " + dir + "/" + name;
        const int rc = std::system(cmd.c_str());
        if (rc != 0) std::fprintf(stderr, "jvm_frames_reference: %s failed (%d)\n", cmd.c_str(), rc);
        return rc == 0;
    };
    fs::remove_all(dir + "/stores");
    fs::create_directories(dir + "/stores");

    // The title menu standing still, in each language (as many frames as PhoneHost.TITLE_FRAMES).
    for (const char* lang : {"ja", "en"}) {
        const std::string title = "frames 90\nscreenshot " + dir + "/title_" + lang + ".png\n";
        const std::string store = dir + "/stores/title-" + lang + ".db";
        const std::string cmd = mine + options + " --lang " + lang + " --data " + assets + " --store " + store +
                                " --script " + dir + "/title-" + lang + ".txt";
        std::ofstream(dir + "/title-" + lang + ".txt") << title;
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "jvm_frames_reference: %s failed\n", cmd.c_str());
            return 1;
        }
    }

    // The board as it opens, then the first tap at its centre.
    const std::string frames = testflow::toPlayScreen(1) + "frames 30\nscreenshot " + dir +
                               "/board.png\ntap 405 719\nframes 30\nscreenshot " + dir + "/opened.png\n";
    std::ofstream(dir + "/frames.txt") << frames;
    if (!run(assets, dir + "/stores/frames.db", frames + "dump " + dir + "/frames.json\n", "frames-run.txt")) return 1;
    picojson::value dump;
    if (!readDump(dir + "/frames.json", dump)) return 1;
    writeLines(dir + "/frames.sounds", dump, "sounds");

    // A small board of the test's own in place of EASY's, so that a clear takes a few taps.
    const std::string data = dir + "/data";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "stage_easy.json") fs::create_symlink(e.path(), data + "/" + e.path().filename().string());
    std::string table = "{";
    for (int s = 1; s <= 10; ++s)
        table += (s > 1 ? "," : "") + std::string("\"") + std::to_string(s) +
                 "\":{\"name\":\"s\",\"banmen_x\":8,\"banmen_y\":8,\"bomb\":6,\"getpoint\":1}";
    std::ofstream(data + "/stage_easy.json") << table + "}";

    // The mines, from a game of its own after the same first tap; then the clear and the share.
    const std::string firstTap = testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes 30\n";
    if (!run(data, dir + "/stores/probe.db", firstTap + "dump " + dir + "/probe.json\n", "probe.txt")) return 1;
    if (!readDump(dir + "/probe.json", dump)) return 1;
    const std::string clear = firstTap + safeTaps(dump.get<Node>()) + "frames 30\ntap 105 180\nframes 5\n";
    std::ofstream(dir + "/clear.txt") << clear;
    if (!run(data, dir + "/stores/clear.db", clear + "dump " + dir + "/clear.json\n", "clear-run.txt")) return 1;
    if (!readDump(dir + "/clear.json", dump)) return 1;
    writeLines(dir + "/clear.message", dump, "messages");

    // The next launch on that store opens the next stage.
    const std::string again = testflow::toPlayScreen(1) + "frames 30\n";
    std::ofstream(dir + "/again.txt") << again;
    if (!run(data, dir + "/stores/clear.db", again + "screenshot " + dir + "/stage2.png\n", "again-run.txt")) return 1;

    // The runner's own frame on the same opened board, for the JVM run's figure to stand beside:
    // the same run with 240 frames more, less the run without them.
    auto timed = [&](int extra) {
        const std::string lines = firstTap + "frames " + std::to_string(extra) + "\n";
        std::ofstream(dir + "/timing.txt") << lines;
        std::remove((dir + "/stores/timing.db").c_str());
        const auto start = std::chrono::steady_clock::now();
        std::system((mine + options + " --data " + assets + " --store " + dir + "/stores/timing.db --script " + dir +
                     "/timing.txt > /dev/null 2>&1").c_str());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const int extra = 240;
    const double ms = (timed(extra) - timed(0)) / extra;
    std::printf("headless runner on the opened EASY board: %.3f ms a frame over %d frames\n", ms, extra);
    return 0;
}
