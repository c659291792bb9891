// Reading a scene dump the way the whole-flow tests ask about it: the board's panels and where to
// tap them, the open popup's lines, a menu item's centre, images by name.
#pragma once
#include <picojson.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hosttest {

using Node = picojson::object;

struct Point {
    double x, y;
};

// "tap X Y\n" at a point.
std::string tapLine(Point p);

// The board of a dump: each panel's place on the screen and its state (1 closed, 2 opened, 3 mine).
struct Board {
    std::map<std::pair<int, int>, int> state;  // (col, row) -> tag
    std::vector<double> xs, ys;                // panel centres by column and by row
    Point at(std::pair<int, int> c) const { return {xs[static_cast<size_t>(c.first)], ys[static_cast<size_t>(c.second)]}; }
    std::vector<Point> mines() const;
    int count(int tag) const;
    // Taps that open every safe panel still closed, skipping those an earlier tap's flood fill opens.
    std::vector<Point> safeTaps() const;
};
Board boardOf(const Node& dump);

// The first node of the dump's scene that matches, depth first; nullptr when none does.
const Node* findNode(const Node& dump, const std::function<bool(const Node&)>& match);
int countImage(const Node& dump, const std::string& image);
// The texts of the open popup, top line first; empty when none is open.
std::vector<std::string> popupLines(const Node& dump);
// The centre of a menu item found by its image; `anchorX` is where its anchor point sits across
// it (0 its left edge, 0.5 its centre).
Point itemCentre(const Node& dump, const std::string& image, double anchorX);
// Message-box calls so far, as "title|text".
std::vector<std::string> messagesOf(const Node& dump);
std::vector<std::string> soundsOf(const Node& dump);

}  // namespace hosttest
