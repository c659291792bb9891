// The fireworks effect table "magic.json": for each of the entries 1..10, the start and end
// offsets of its particle systems and its flight time. A missing or damaged table, or a missing
// value, reads as 0 (after one log line), so the effect can always be started. An offset beyond
// 100000 units either way reads as that bound.
#pragma once
#include <string>
#include <vector>

class Magic {
public:
    static constexpr int kEntries = 10;
    static constexpr int kMaxSystems = 6;  // the effect has six particle-system slots

    explicit Magic(int table = 1);

    // Number of particle systems of entry (length of its end-x array), at most kMaxSystems.
    int getMagicSystemNum(int entry) const;
    int getMagicStartPosX(int entry, int s) const;
    int getMagicStartPosY(int entry, int s) const;
    int getMagicSystemPosX(int entry, int s) const;
    int getMagicSystemPosY(int entry, int s) const;
    float getMagicSpeed(int entry) const;   // flight time in seconds

    const std::string& getName() const { return name_; }
    std::string getExplain(int n) const;        // "explain1".."explain10"
    std::string getTweetExplain(int n) const;   // "tweetexplain1".."tweetexplain10"

private:
    struct Entry {
        std::vector<int> startX, startY, endX, endY;
    };
    static int element(const std::vector<int>& list, int s);
    const Entry* entryAt(int entry) const;

    std::string name_;
    std::vector<std::string> explain_, tweetExplain_;
    Entry entries_[kEntries];
    std::vector<float> speed_;
};
