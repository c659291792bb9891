#include "data/Title.h"

#include <climits>

#include "data/JsonFile.h"
#include "engine/base/Log.h"
#include "platform/LocalizedText.h"

namespace {

// Strings of a JSON array; a non-string element reads as empty so the indices stay aligned.
std::vector<std::string> stringList(const picojson::array* list) {
    std::vector<std::string> out;
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& v : *list) out.push_back(v.is<std::string>() ? v.get<std::string>() : std::string());
    return out;
}

}  // namespace

const char* Title::fileName() { return isJapaneseText() ? "title.json" : "title_en.json"; }

Title::Title(int tableNo) {
    const char* file = fileName();
    auto root = jsonfile::loadObject(file);
    if (!root) return;
    const picojson::object* table = jsonfile::objectMember(*root, std::to_string(tableNo));
    const picojson::array* points = table ? jsonfile::arrayMember(*table, "point") : nullptr;
    if (!points) {
        ember::logFormat("title: %s has no table \"%d\" with a \"point\" list; no titles", file, tableNo);
        return;
    }
    titles_ = stringList(jsonfile::arrayMember(*table, "title"));
    subs_ = stringList(jsonfile::arrayMember(*table, "title_sub"));
    points_.reserve(points->size());
    bool allNumbers = true;
    for (const auto& v : *points) {
        auto n = jsonfile::toInt(v);
        allNumbers = allNumbers && n.has_value();
        points_.push_back(n.value_or(0));
    }
    if (!allNumbers) ember::logFormat("title: %s has a point value that is not a number; read as 0", file);
    if (titles_.size() != points_.size() || subs_.size() != points_.size())
        ember::logFormat("title: %s lists %zu titles, %zu sub-lines and %zu point values", file,
                         titles_.size(), subs_.size(), points_.size());
}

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

int Title::getNextTitleNo(int points) const {
    const int n = count();
    int above = 0;
    for (int k = n - 1; k >= 1; --k)
        if (points_[static_cast<size_t>(k)] > points) ++above;
    return n - 1 - above;
}

int Title::getNextPoint(int titleNo, int points) const {
    const int n = count();
    ember::logFormat("称号配列数 = %d", n);
    if (titleNo < 0) {
        ember::logFormat("title: title number %d is outside the table", titleNo);
        return 0;
    }
    if (titleNo >= n - 1) return 0;  // the player holds the last title
    const int next = points_[static_cast<size_t>(titleNo) + 1];
    // 64-bit difference: a huge total must not overflow; the answer is clamped to int.
    long long missing = static_cast<long long>(next) - points;
    if (missing > INT_MAX) missing = INT_MAX;
    if (missing < INT_MIN) missing = INT_MIN;
    ember::logFormat("nextno = %d point = %d nextpoint = %d", titleNo + 1, next, static_cast<int>(missing));
    return static_cast<int>(missing);
}
