#include "data/Magic.h"

#include <cstdio>

#include "data/JsonFile.h"
#include "engine/base/Log.h"

namespace {

// Longest flight time kept, one day in seconds.
constexpr double kMaxSpeed = 86400.0;
// Offsets beyond a hundred screens are damage; within this bound no position sum can overflow.
constexpr int kMaxOffset = 100000;

// Collects what the table lacks so one load logs one line.
struct Problems {
    int count = 0;
    std::string first;
    // Keeps only the first message but counts them all, so the summary can name one fault and say
    // how many there were.
    void note(const std::string& what) {
        if (count++ == 0) first = what;
    }
};

// Copies a list of offsets element by element. A bad element still takes its place, because index
// s has to mean the same particle system in all four lists of an entry.
std::vector<int> intList(const picojson::object& obj, const std::string& key, Problems& problems) {
    std::vector<int> out;
    const picojson::array* list = jsonfile::arrayMember(obj, key);
    if (!list) {
        problems.note("\"" + key + "\" missing");
        return out;
    }
    out.reserve(list->size());
    for (const auto& v : *list) {
        auto n = jsonfile::toInt(v);
        if (!n) problems.note("\"" + key + "\" holds a non-number");
        int value = n.value_or(0);
        // toInt has already clamped to the int range, so 1e12 arrives as 2147483647, is logged
        // with that number and stored as 100000.
        if (value > kMaxOffset || value < -kMaxOffset) {
            problems.note("\"" + key + "\" holds an offset beyond " + std::to_string(kMaxOffset) + " (" +
                          std::to_string(value) + ")");
            value = value > 0 ? kMaxOffset : -kMaxOffset;
        }
        out.push_back(value);
    }
    return out;
}

std::string text(const picojson::object& obj, const std::string& key, Problems& problems) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->second.is<std::string>()) {
        problems.note("\"" + key + "\" missing");
        return std::string();
    }
    return it->second.get<std::string>();
}

}  // namespace

// An early return leaves the object usable: names and texts read as empty, numbers as 0.
Magic::Magic(int table) {
    auto root = jsonfile::loadObject("magic.json");
    if (!root) return;
    const picojson::object* t = jsonfile::objectMember(*root, std::to_string(table));
    if (!t) {
        ember::logFormat("magic: magic.json has no table \"%d\"; fireworks stay at the centre", table);
        return;
    }
    Problems problems;
    name_ = text(*t, "name", problems);
    // Keys count from 1 while the vectors count from 0, so "explain1" lands at index 0. A missing
    // text is pushed as an empty string to keep the later ones in place.
    for (int i = 1; i <= kEntries; ++i) {
        explain_.push_back(text(*t, "explain" + std::to_string(i), problems));
        tweetExplain_.push_back(text(*t, "tweetexplain" + std::to_string(i), problems));
    }
    for (int e = 1; e <= kEntries; ++e) {
        char prefix[8];
        // Pads the number to two digits: entry 1 reads "p01_start_x" and fills entries_[0], entry
        // 10 reads "p10_start_x" and fills entries_[9].
        std::snprintf(prefix, sizeof prefix, "p%02d", e);
        Entry& entry = entries_[e - 1];
        entry.startX = intList(*t, std::string(prefix) + "_start_x", problems);
        entry.startY = intList(*t, std::string(prefix) + "_start_y", problems);
        entry.endX = intList(*t, std::string(prefix) + "_x", problems);
        entry.endY = intList(*t, std::string(prefix) + "_y", problems);
    }
    if (const picojson::array* speed = jsonfile::arrayMember(*t, "speed")) {
        for (const auto& v : *speed) {
            if (!v.is<double>()) problems.note("\"speed\" holds a non-number");
            double d = v.is<double>() ? v.get<double>() : 0.0;
            // Negative or not-a-number times fly at once; beyond a day is damage as well.
            if (!(d >= 0.0)) d = 0.0;
            // With the check above, -3 becomes 0 and 100000 becomes 86400; the limit is applied
            // before narrowing to float.
            if (d > kMaxSpeed) d = kMaxSpeed;
            speed_.push_back(static_cast<float>(d));
        }
    } else {
        problems.note("\"speed\" missing");
    }
    // A table lacking "name" and "p03_x" logs the missing "name" and a count of 2, since the name
    // is read first.
    if (problems.count > 0)
        ember::logFormat("magic: magic.json table \"%d\": %s (%d problems); missing values read as 0",
                         table, problems.first.c_str(), problems.count);
}

// Maps the 1-based entry number to its array slot, or null outside 1..kEntries. The position
// getters and the system count go through here, so they share one range rule.
const Magic::Entry* Magic::entryAt(int entry) const {
    if (entry < 1 || entry > kEntries) return nullptr;
    return &entries_[entry - 1];
}

// A list shorter than its siblings reads as 0 past its end, so the four lists of an entry need not
// be equally long.
int Magic::element(const std::vector<int>& list, int s) {
    if (s < 0 || s >= static_cast<int>(list.size())) return 0;
    return list[static_cast<size_t>(s)];
}

// Only the end-x list decides the count; the other three are not consulted. A list of 8 gives 6
// and logs on each call, and the surplus elements stay stored.
int Magic::getMagicSystemNum(int entry) const {
    const Entry* e = entryAt(entry);
    if (!e) return 0;
    const int n = static_cast<int>(e->endX.size());
    if (n > kMaxSystems) {
        ember::logFormat("magic: entry %d lists %d particle systems; the effect uses the first %d",
                         entry, n, kMaxSystems);
        return kMaxSystems;
    }
    return n;
}

int Magic::getMagicStartPosX(int entry, int s) const {
    const Entry* e = entryAt(entry);
    return e ? element(e->startX, s) : 0;
}

int Magic::getMagicStartPosY(int entry, int s) const {
    const Entry* e = entryAt(entry);
    return e ? element(e->startY, s) : 0;
}

int Magic::getMagicSystemPosX(int entry, int s) const {
    const Entry* e = entryAt(entry);
    return e ? element(e->endX, s) : 0;
}

int Magic::getMagicSystemPosY(int entry, int s) const {
    const Entry* e = entryAt(entry);
    return e ? element(e->endY, s) : 0;
}

// Indexes speed_ by entry itself, without the subtraction entryAt makes: entry 1 reads the second
// element, and 0 is accepted.
float Magic::getMagicSpeed(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(speed_.size())) return 0.f;
    return speed_[static_cast<size_t>(entry)];
}

std::string Magic::getExplain(int n) const {
    // Checked against the actual size, not kEntries, because the vector is empty when no table was
    // loaded.
    if (n < 1 || n > static_cast<int>(explain_.size())) return std::string();
    return explain_[static_cast<size_t>(n) - 1];
}

std::string Magic::getTweetExplain(int n) const {
    if (n < 1 || n > static_cast<int>(tweetExplain_.size())) return std::string();
    return tweetExplain_[static_cast<size_t>(n) - 1];
}
