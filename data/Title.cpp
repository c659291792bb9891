// A title table read from its JSON root, and the title rule over it (the file of the player's
// language is chosen and loaded in TitleFile.cpp).
#include "data/Title.h"

#include <climits>
#include <utility>

#include "data/JsonFile.h"
#include "engine/base/Log.h"

namespace {

// Strings of a JSON array; a non-string element reads as empty so the indices stay aligned.
std::vector<std::string> stringList(const picojson::array* list) {
    std::vector<std::string> out;
    // A missing array reads as an empty list, so fromRoot reports it as a difference in length and
    // the points stay usable.
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& v : *list) out.push_back(v.is<std::string>() ? v.get<std::string>() : std::string());
    return out;
}

}  // namespace

Title::Title(std::vector<std::string> titles, std::vector<std::string> subs, std::vector<int> points)
    : titles_(std::move(titles)), subs_(std::move(subs)), points_(std::move(points)) {}

// Only a missing "point" list empties the whole table; after the other faults the rest is kept as
// read. Faults are handed back without the file's name, which this function does not know.
Title Title::fromRoot(const picojson::object& root, int tableNo, std::vector<std::string>& faults) {
    const picojson::object* table = jsonfile::objectMember(root, std::to_string(tableNo));
    const picojson::array* points = table ? jsonfile::arrayMember(*table, "point") : nullptr;
    if (!points) {
        faults.push_back("has no table \"" + std::to_string(tableNo) + "\" with a \"point\" list; no titles");
        return Title({}, {}, {});
    }
    Title t(stringList(jsonfile::arrayMember(*table, "title")), stringList(jsonfile::arrayMember(*table, "title_sub")), {});
    t.points_.reserve(points->size());
    bool allNumbers = true;
    for (const auto& v : *points) {
        auto n = jsonfile::toInt(v);
        allNumbers = allNumbers && n.has_value();
        t.points_.push_back(n.value_or(0));
    }
    if (!allNumbers) faults.push_back("has a point value that is not a number; read as 0");
    // The lists are not cut or padded to match: count() follows the points, and entry checks each
    // text list against its own length.
    if (t.titles_.size() != t.points_.size() || t.subs_.size() != t.points_.size())
        faults.push_back("arrays \"title\", \"title_sub\" and \"point\" differ in length (" +
                         std::to_string(t.titles_.size()) + " titles, " + std::to_string(t.subs_.size()) + " sub-lines, " +
                         std::to_string(t.points_.size()) + " point values)");
    return t;
}

// The word in what serves only the log line, so one range check does for both names and sub-lines.
std::string Title::entry(const std::vector<std::string>& list, const char* what, int n) const {
    if (n < 0 || n >= static_cast<int>(list.size())) {
        ember::logFormat("title: no %s for title number %d (table has %zu)", what, n, list.size());
        return std::string();
    }
    return list[static_cast<size_t>(n)];
}

std::string Title::getTitle(int n) const { return entry(titles_, "name", n); }
std::string Title::getTitleSub(int n) const { return entry(subs_, "sub-line", n); }

int Title::pointOf(int n) const {
    if (n < 0 || n >= count()) return 0;
    return points_[static_cast<size_t>(n)];
}

// With points 0, 100, 300 a total of 150 has one entry above it, giving 3 - 1 - 1 = 1; a total of
// exactly 100 also gives 1, since the comparison is strict. Entry 0 is never compared, so a total
// below its value still earns title 0.
int Title::getNextTitleNo(int points) const {
    const int n = count();
    int above = 0;
    for (int k = n - 1; k >= 1; --k)
        if (points_[static_cast<size_t>(k)] > points) ++above;
    return n - 1 - above;
}

int Title::getNextPoint(int titleNo, int points) const {
    const int n = count();
    ember::logInfoFormat("称号配列数 = %d", n);
    // The -1 that getNextTitleNo gives for an empty table ends here; without this test it would go
    // on to index entry 0.
    if (titleNo < 0) {
        ember::logFormat("title: title number %d is outside the table", titleNo);
        return 0;
    }
    // This also bounds the index below: titleNo + 1 is at most n - 1. For an empty table n - 1 is
    // -1, so title number 0 returns here too.
    if (titleNo >= n - 1) return 0;  // the player holds the last title
    const int next = points_[static_cast<size_t>(titleNo) + 1];
    // 64-bit difference: a huge total must not overflow; the answer is clamped to int.
    long long missing = static_cast<long long>(next) - points;
    // With points 0, 100, 300, title 1 and a total of 150, the result is 300 - 150 = 150. A
    // difference of 4000000000 would come back as INT_MAX.
    if (missing > INT_MAX) missing = INT_MAX;
    if (missing < INT_MIN) missing = INT_MIN;
    ember::logInfoFormat("nextno = %d point = %d nextpoint = %d", titleNo + 1, next, static_cast<int>(missing));
    return static_cast<int>(missing);
}
