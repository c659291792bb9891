/*
 * Turns a JSON scene dump into answers a test script can act on: where to tap, what a popup says,
 * which sounds and messages came. Panels are recognised by their image and placed on a column and
 * row grid rebuilt from their world positions, since boardOf reads no grid indices from the dump.
 * The mine list and the planned taps both work on that grid and turn its cells back into screen
 * points. Nothing here changes the dump, and the node pointers point into it, so it must outlive
 * them.
 */
#include "GameDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "MineProcess.h"

namespace hosttest {

std::string tapLine(Point p) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f\n", p.x, p.y);
    return line;
}

// Points come out in the map's key order: column by column, and by row within a column.
std::vector<Point> Board::mines() const {
    std::vector<Point> out;
    for (const auto& [c, tag] : state)
        if (tag == 3) out.push_back(at(c));
    return out;
}

int Board::count(int tag) const {
    return static_cast<int>(std::count_if(state.begin(), state.end(), [&](const auto& e) { return e.second == tag; }));
}

// Plays the taps ahead on the grid: opened starts with the panels already open and grows with each
// planned tap's flood fill. For a single row of four with a mine in column 0, column 1 touches the
// mine and opens alone, column 2 touches none and opens column 3 too, so two taps are enough.
std::vector<Point> Board::safeTaps() const {
    std::set<std::pair<int, int>> opened;
    for (const auto& [c, tag] : state)
        if (tag == 2) opened.insert(c);
    // A cell off the board is not in the map and counts as no mine, so the neighbour loops need no
    // bounds checks.
    auto isMine = [&](std::pair<int, int> c) {
        auto it = state.find(c);
        return it != state.end() && it->second == 3;
    };
    // The loop includes the cell itself, which adds nothing because only cells without a mine are
    // asked about.
    auto number = [&](std::pair<int, int> c) {
        int n = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) n += isMine({c.first + dx, c.second + dy});
        return n;
    };
    std::vector<Point> taps;
    for (const auto& [c, tag] : state) {
        if (tag != 1 || opened.count(c)) continue;
        taps.push_back(at(c));
        std::vector<std::pair<int, int>> todo{c};
        while (!todo.empty()) {
            auto p = todo.back();
            todo.pop_back();
            // The insert also serves as the visited check: a cell already opened is not expanded
            // again, which ends the fill.
            if (!state.count(p) || isMine(p) || !opened.insert(p).second) continue;
            if (number(p) == 0)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) todo.push_back({p.first + dx, p.second + dy});
        }
    }
    return taps;
}

Board boardOf(const Node& dump) {
    Board b;
    std::vector<const Node*> panels;
    for (auto* n : allNodes(dump.at("scene").get<Node>()))
        if (str(*n, "image") == "back_panel.png" || str(*n, "image") == "back_panel_s.png") panels.push_back(n);
    for (auto* p : panels) {
        b.xs.push_back(num(*p, "wx"));
        b.ys.push_back(num(*p, "wy"));
    }
    // Centres less than one unit apart become one column or row: 92.0, 92.3 and 182.0 give 92.0
    // and 182.0. Sorting must come first because unique compares neighbours only. Row 0 is the
    // smallest wy.
    for (auto* v : {&b.xs, &b.ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end(), [](double a, double c) { return std::fabs(a - c) < 1; }), v->end());
    }
    // Uses the same tolerance as the merging, so each panel finds the column and row it was merged
    // into.
    auto index = [](const std::vector<double>& v, double x) {
        return static_cast<int>(std::find_if(v.begin(), v.end(), [&](double e) { return std::fabs(e - x) < 1; }) - v.begin());
    };
    for (auto* p : panels)
        b.state[{index(b.xs, num(*p, "wx")), index(b.ys, num(*p, "wy"))}] = static_cast<int>(num(*p, "tag"));
    return b;
}

const Node* findNode(const Node& dump, const std::function<bool(const Node&)>& match) {
    for (auto* n : allNodes(dump.at("scene").get<Node>()))
        if (match(*n)) return n;
    return nullptr;
}

int countImage(const Node& dump, const std::string& image) {
    int n = 0;
    for (auto* node : allNodes(dump.at("scene").get<Node>())) n += str(*node, "image") == image;
    return n;
}

std::vector<std::string> popupLines(const Node& dump) {
    std::vector<std::string> lines;
    const Node* popup = findNode(dump, [](const Node& n) { return str(n, "class") == "PopupLayer"; });
    if (!popup) return lines;
    std::vector<const Node*> labels;
    for (auto* n : allNodes(*popup))
        if (str(*n, "kind") == "Label") labels.push_back(n);
    // Larger wy is higher on the screen, so descending order puts the top line first.
    std::sort(labels.begin(), labels.end(), [](const Node* a, const Node* b) { return num(*a, "wy") > num(*b, "wy"); });
    for (auto* l : labels) lines.push_back(str(*l, "text"));
    return lines;
}

Point itemCentre(const Node& dump, const std::string& image, double anchorX) {
    const Node* item = findNode(dump, [&](const Node& n) {
        return (str(n, "kind") == "MenuItem" || str(n, "kind") == "Toggle") && str(n, "image") == image;
    });
    // The expectation records the failure without stopping the test, so a point with negative
    // coordinates is returned instead of following null.
    EXPECT_NE(item, nullptr) << image;
    if (!item) return {-100, -100};
    // wx is where the anchor sits. With wx 100, width 200 and anchorX 0 the centre is 100 + 0.5 *
    // 200 = 200. The height is taken as it is, which needs an anchor halfway up the item.
    return {num(*item, "wx") + (0.5 - anchorX) * num(*item, "w"), num(*item, "wy")};
}

std::vector<std::string> messagesOf(const Node& dump) {
    std::vector<std::string> out;
    for (const auto& m : dump.at("messages").get<picojson::array>())
        out.push_back(m.get("title").get<std::string>() + "|" + m.get("text").get<std::string>());
    return out;
}

std::vector<std::string> soundsOf(const Node& dump) {
    std::vector<std::string> out;
    for (const auto& s : dump.at("sounds").get<picojson::array>()) out.push_back(s.get<std::string>());
    return out;
}

}  // namespace hosttest
