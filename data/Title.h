// The title ladder: names, sub-lines and the point total from which each title is held.
// Read from "title.json" (Japanese texts) or "title_en.json", member "<tableNo>" with the equal
// arrays "title", "title_sub" and "point". A missing or damaged file gives an empty table and
// one log line; names outside the table read as empty.
#pragma once
#include <string>
#include <vector>

#include <picojson.h>

class Title {
public:
    explicit Title(int tableNo = 1);

    // Table tableNo of a title file's root object, read as the game reads it. What the game puts up
    // with (it logs each and reads on: a missing table, a point value that is not a number, lists
    // of unequal length) is added to `faults`, one line each; the asset checks report the same lines.
    static Title fromRoot(const picojson::object& root, int tableNo, std::vector<std::string>& faults);

    // The file for the current language ("KEYLANGUAGE" text "JA" → Japanese).
    static const char* fileName();

    int count() const { return static_cast<int>(points_.size()); }  // N
    std::string getTitle(int n) const;
    std::string getTitleSub(int n) const;
    // The title a point total earns: N - 1 minus the number of entries 1..N-1 whose point value
    // is strictly above the total (defined for any order of values; -1 for an empty table).
    int getNextTitleNo(int points) const;
    // Points still missing for the title after titleNo; 0 when titleNo is the last title.
    // Not clamped: 0 or negative when the total already reaches it. Logs two lines.
    int getNextPoint(int titleNo, int points) const;
    // The point value of entry n (0 outside the table).
    int pointOf(int n) const;

private:
    Title(std::vector<std::string> titles, std::vector<std::string> subs, std::vector<int> points);
    std::string entry(const std::vector<std::string>& list, const char* what, int n) const;

    std::vector<std::string> titles_;
    std::vector<std::string> subs_;
    std::vector<int> points_;
};
