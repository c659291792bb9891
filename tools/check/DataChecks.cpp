// Checks of the JSON tables and the dictionaries.
#include <cmath>
#include <filesystem>

#include "check/AssetChecks.h"
#include "data/JsonFile.h"
#include "data/Stage.h"
#include "data/Title.h"
#include "rules/Modes.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"
#include "kit/PlistFile.h"

namespace assets {

namespace {

using Object = picojson::object;
using Array = picojson::array;

using jsonfile::arrayMember;
using jsonfile::objectMember;

// Member "1" of a table file, or nothing (with a problem) when the file or the member is unusable.
const Object* tableOne(const std::string& dir, const std::string& name, picojson::value& holder, Problems& out) {
    // The returned pointer points into the caller's holder, so holder must outlive every use of
    // it. One line goes to out for each failure, which lets callers simply stop on null without
    // reporting again.
    std::string error;
    auto value = readJson(dir + "/" + name, error);
    if (!value) {
        out.push_back(error);
        return nullptr;
    }
    // The parsed value is a local that ends with this function, so it is copied out before a
    // pointer into it is taken.
    holder = *value;
    if (!holder.is<Object>()) {
        out.push_back(name + ": top level is not an object");
        return nullptr;
    }
    const Object* one = objectMember(holder.get<Object>(), "1");
    if (!one) out.push_back(name + ": member \"1\" is missing or not an object");
    return one;
}

// An empty array passes, so a caller that needs a certain number of entries has to test the size
// as well.
bool allNumbers(const Array& a) {
    for (const auto& v : a)
        if (!v.is<double>()) return false;
    return true;
}
// Passes an empty array too; checkAchievementTables has tested the length before it asks.
bool allStrings(const Array& a) {
    for (const auto& v : a)
        if (!v.is<std::string>()) return false;
    return true;
}

}  // namespace

// Collects problems stage by stage and mode by mode: an unreadable table costs one line and the
// remaining modes are still checked.
void checkStageTables(const std::string& dir, Problems& out) {
    // Every stage must be one the game plays as the table asks, not its fallback board: the rule
    // is the game's own (Stage::readBoard), so a table passes here exactly when the game takes it.
    for (const modes::Mode& m : modes::kModes) {
        const std::string name = m.stageTable;
        const int mode = m.id;
        std::string error;
        auto value = readJson(dir + "/" + name, error);
        if (!value) {
            out.push_back(error);
            continue;
        }
        const Object& root = value->get<Object>();
        // Stages are looked up by their decimal number as text, "1" up to the mode's stage count.
        // Members beyond that count are not looked at.
        for (int stage = 1; stage <= m.stages; ++stage) {
            const std::string key = std::to_string(stage);
            const std::string where = name + " stage \"" + key + "\"";
            const Object* entry = objectMember(root, key);
            if (!entry) {
                out.push_back(where + ": missing or not an object");
                continue;
            }
            // readBoard gives its reason in why; the prefix in where turns it into a line that
            // names the table and the stage.
            std::string why;
            if (!Stage::readBoard(*entry, mode, why)) out.push_back(where + ": " + why);
        }
    }
}

// Each language is checked alone first, and the two ladders are compared only when both came
// through with their points collected.
void checkTitleTables(const std::string& dir, Problems& out) {
    // The table is read by the game's own reader (Title::fromRoot), which reports what the game
    // would log; the ladder itself must then start at 0 points for a new player and climb, the
    // same in both languages, so that a total earns the same title whatever the language.
    const auto names = titleTableNames();
    const std::string files[2] = {names.japanese, names.english};
    // Index 0 is Japanese and 1 English, as in files. A list stays empty when its table was
    // refused, and that emptiness is what skips the comparison at the end.
    std::vector<int> points[2];
    for (int t = 0; t < 2; ++t) {
        std::string error;
        auto value = readJson(dir + "/" + files[t], error);
        if (!value) {
            out.push_back(error);
            continue;
        }
        std::vector<std::string> faults;
        const Title title = Title::fromRoot(value->get<Object>(), 1, faults);
        for (const auto& fault : faults) out.push_back(files[t] + ": " + fault);
        // A table with reader faults goes no further, since follow-up messages about its points
        // would only repeat the same trouble.
        if (!faults.empty()) continue;
        // The count includes entry 0, so 3 means titles 1 and 2 exist. This also makes the access
        // to points[t][1] below valid.
        if (title.count() < 3) {
            out.push_back(files[t] + ": needs entry 0 and at least two titles");
            continue;
        }
        // Entry 0 is kept in the list so that index i is title i in the checks and messages below.
        for (int i = 0; i < title.count(); ++i) points[t].push_back(title.pointOf(i));
        if (points[t][1] != 0) out.push_back(files[t] + ": title 1 (a new player's) must be held from 0 points");
        // The comparison starts with title 2 against title 1. Entry 0 must stay out of it:
        // makeTitleTables fills it with a copy of the first title, so its points equal those of
        // title 1 and would fail the strict climb. Points 0, 0, 100, 100 give one problem, title 3
        // needing 100 after 100.
        for (size_t i = 2; i < points[t].size(); ++i)
            if (points[t][i] <= points[t][i - 1])
                out.push_back(files[t] + ": points must ascend, but title " + std::to_string(i) + " needs " +
                              std::to_string(points[t][i]) + " after " + std::to_string(points[t][i - 1]));
        for (int i = 1; i < title.count(); ++i)
            if (title.getTitle(i).empty()) out.push_back(files[t] + ": title " + std::to_string(i) + " has no name");
    }
    if (!points[0].empty() && !points[1].empty()) {
        // The sizes are compared first because the loop below indexes both lists with the same i.
        // It begins at 1, so a difference in entry 0 alone is not reported.
        if (points[0].size() != points[1].size())
            out.push_back("title tables: " + files[0] + " and " + files[1] + " hold different numbers of titles");
        else
            for (size_t i = 1; i < points[0].size(); ++i)
                if (points[0][i] != points[1][i])
                    out.push_back("title tables: title " + std::to_string(i) + " needs different points in the two languages");
    }
}

// Checks run from the shape of a table to its contents, and each early continue leaves that
// language's points empty. The comparison of the languages then has nothing to work on and adds no
// second report.
void checkAchievementTables(const std::string& dir, Problems& out) {
    // Ids 0..32 have conditions; entry 0 is a placeholder, so at least 34 entries.
    constexpr size_t kMinimumEntries = 34;
    for (const auto& pair : achievementTableNames()) {
        std::vector<int> points[2];
        const std::string files[2] = {pair.japanese, pair.english};
        for (int t = 0; t < 2; ++t) {
            // Declared inside the loop but before one, names and pts, which all point into it and
            // are used only within this pass.
            picojson::value holder;
            const Object* one = tableOne(dir, files[t], holder, out);
            if (!one) continue;
            const Array* names = arrayMember(*one, "performancename");
            const Array* pts = arrayMember(*one, "getpt");
            if (!names || !pts) {
                out.push_back(files[t] + ": needs the arrays \"performancename\" and \"getpt\"");
                continue;
            }
            // Equal lengths are a precondition of the loop below, which reads both arrays with one
            // index.
            if (names->size() != pts->size()) {
                out.push_back(files[t] + ": \"performancename\" and \"getpt\" differ in length (" +
                              std::to_string(names->size()) + ", " + std::to_string(pts->size()) + ")");
                continue;
            }
            if (pts->size() < kMinimumEntries) {
                out.push_back(files[t] + ": only " + std::to_string(pts->size()) + " entries, at least " +
                              std::to_string(kMinimumEntries) + " needed (placeholder plus ids 0 to 32)");
                continue;
            }
            // The types are settled before any get<> below, because picojson treats get<> of
            // another type as an error.
            if (!allStrings(*names) || !allNumbers(*pts)) {
                out.push_back(files[t] + ": names must be strings and points numbers");
                continue;
            }
            // Entry i belongs to achievement id i - 1, so entry 1 is id 0 and entry 33 is id 32.
            // The placeholder at entry 0 may have an empty name.
            for (size_t i = 1; i < names->size(); ++i) {
                if ((*names)[i].get<std::string>().empty())
                    out.push_back(files[t] + ": achievement id " + std::to_string(i - 1) + " has no name");
                if ((*pts)[i].get<double>() < 0)
                    out.push_back(files[t] + ": achievement id " + std::to_string(i - 1) + " pays negative points");
            }
            // All entries are taken, the placeholder included. A number that toInt gives no value
            // for counts as 0 in the comparison.
            for (const auto& v : *pts) points[t].push_back(jsonfile::toInt(v).value_or(0));
        }
        // Comparing the vectors covers both the number of entries and every single value.
        if (!points[0].empty() && !points[1].empty() && points[0] != points[1])
            out.push_back("achievement tables: " + files[0] + " and " + files[1] + " differ in count or points");
    }
}

// Apart from an unusable table, which ends the check at once, problems do not stop it: later steps
// test again whatever an earlier step only reported.
void checkEffectTable(const std::string& dir, Problems& out) {
    const std::string name = effectTableName();
    picojson::value holder;
    const Object* one = tableOne(dir, name, holder, out);
    if (!one) return;
    // Dereferences one, so it may be called only after the null test above.
    auto requireString = [&](const std::string& key) {
        auto it = one->find(key);
        if (it == one->end() || !it->second.is<std::string>()) out.push_back(name + ": \"" + key + "\" must be a string");
    };
    requireString("name");
    for (int e = 1; e <= 10; ++e) {
        requireString("explain" + std::to_string(e));
        requireString("tweetexplain" + std::to_string(e));
    }
    // Only the presence of these two arrays is tested, not their length or contents.
    for (const char* key : {"enkinflg", "hp"})
        if (!arrayMember(*one, key)) out.push_back(name + ": \"" + std::string(key) + "\" must be an array");
    // Entry e uses speed[e] directly, so entries 1 to 10 need an array of at least 11 numbers.
    const Array* speed = arrayMember(*one, "speed");
    if (!speed || speed->size() < 11 || !allNumbers(*speed))
        out.push_back(name + ": \"speed\" must hold numbers for entries 0 to 10");
    for (int e = 1; e <= 10; ++e) {
        char prefix[8];
        // The entry number is padded to two digits: 1 gives "p01" and 10 gives "p10", so the first
        // entry's arrays are p01_x, p01_y, p01_start_x and p01_start_y.
        std::snprintf(prefix, sizeof prefix, "p%02d", e);
        const std::string p = prefix;
        const std::string where = name + " entry " + std::to_string(e);
        const Array* endX = arrayMember(*one, p + "_x");
        const Array* endY = arrayMember(*one, p + "_y");
        const Array* startX = arrayMember(*one, p + "_start_x");
        const Array* startY = arrayMember(*one, p + "_start_y");
        if (!endX || !endY || !startX || !startY) {
            out.push_back(where + ": needs the arrays " + p + "_x, " + p + "_y, " + p + "_start_x and " + p + "_start_y");
            continue;
        }
        // The length of the end x array stands for the number of particle systems, and the other
        // three arrays are measured against it.
        const size_t n = endX->size();
        if (n < 1 || n > 6) out.push_back(where + ": " + std::to_string(n) + " particle systems, 1 to 6 supported");
        if (endY->size() != n || startX->size() != n || startY->size() != n)
            out.push_back(where + ": start and end arrays differ in length (" + std::to_string(startX->size()) + ", " +
                          std::to_string(startY->size()) + ", " + std::to_string(n) + ", " + std::to_string(endY->size()) +
                          ")");
        if (!allNumbers(*endX) || !allNumbers(*endY) || !allNumbers(*startX) || !allNumbers(*startY))
            out.push_back(where + ": offsets must be numbers");
        // The tests on speed are repeated because a missing, short or mixed array was reported
        // above without returning. Zero is refused along with negative values; entry 0 is not
        // tested for its sign.
        if (speed && speed->size() > static_cast<size_t>(e) && (*speed)[e].is<double>() && (*speed)[e].get<double>() <= 0)
            out.push_back(where + ": flight time must be positive");
        // The stage clear plays entry 9: its particle files must be there.
        if (e == 9 && n >= 1 && n <= 6)
            for (const auto& file : fireworksFileNames(9, static_cast<int>(n)))
                if (!std::filesystem::exists(dir + "/" + file))
                    out.push_back(where + ": particle file " + file + " is missing");
    }
}

void checkDictionaries(const std::string& dir, Problems& out) {
    const auto names = dictionaryNames();
    std::string error;
    // A dictionary that cannot be read is reported here and left empty, while the other one is
    // still checked.
    auto ja = readStringDictionary(dir + "/" + names.japanese, error);
    if (!ja) out.push_back(error);
    auto en = readStringDictionary(dir + "/" + names.english, error);
    if (!en) out.push_back(error);
    // The pointers refer into ja and en, which live to the end of the function; null marks a
    // dictionary that was not read.
    const std::pair<const StringDictionary*, std::string> both[2] = {{ja ? &*ja : nullptr, names.japanese},
                                                                   {en ? &*en : nullptr, names.english}};
    for (const auto& [dictionary, file] : both) {
        if (!dictionary) continue;
        for (const auto& key : dictionaryKeys())
            if (!dictionary->count(key)) out.push_back(file + ": key " + key + " is missing");
        // A key that is absent is passed over here. For one that is present, its value is taken as
        // a file name relative to the asset directory.
        for (const auto& key : dictionaryImageKeys()) {
            auto it = dictionary->find(key);
            if (it != dictionary->end() && !std::filesystem::exists(dir + "/" + it->second))
                out.push_back(file + ": " + key + " names the image " + it->second + ", which is missing");
        }
    }
    // The two rules differ on purpose of the test: the Japanese file must hold exactly "JA", while
    // the English one may hold any value except "JA". The count comes first because at() throws on
    // a missing key.
    if (ja && ja->count("KEYLANGUAGE") && ja->at("KEYLANGUAGE") != "JA")
        out.push_back(names.japanese + ": KEYLANGUAGE must be \"JA\"");
    if (en && en->count("KEYLANGUAGE") && en->at("KEYLANGUAGE") == "JA")
        out.push_back(names.english + ": KEYLANGUAGE must not be \"JA\"");
}

}  // namespace assets
