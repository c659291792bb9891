/*
 * Turns table sources into the JSON files of the asset directory, either by parsing and rewriting
 * JSON or by building it from tab-separated text. The builders read rows with readTsv, check the
 * column count, turn points into numbers and wrap the finished arrays under member "1". One points
 * array is written to both language files of a pair, which keeps the languages in step. The first
 * failure prints a message and ends that builder with false; files it has already written stay in
 * place.
 */
#include "data/Tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "data/Tsv.h"
#include "rules/Modes.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"

namespace data {

// A file with nothing but comments and blank lines succeeds with no columns and no rows, so
// callers have to test the column count. That test also covers every row, because rows of another
// length are refused here.
std::optional<Tsv> readTsv(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    Tsv tsv;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts skipped lines too, so the number in an error message is the line's place in the
        // file.
        ++number;
        // Removes the carriage return of CRLF files, which would otherwise become part of the last
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // Empty fields are kept: two tabs in a row give an empty field between them, and a tab at
        // the end of the line gives an empty last one.
        for (;;) {
            size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (tsv.columns.empty()) {
            tsv.columns = fields;
        } else if (fields.size() != tsv.columns.size()) {
            error = path + ":" + std::to_string(number) + ": expected " + std::to_string(tsv.columns.size()) +
                    " fields, found " + std::to_string(fields.size());
            return std::nullopt;
        } else {
            tsv.rows.push_back(fields);
        }
    }
    return tsv;
}

namespace {

// Returning false lets a caller report and give up in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "make_data: %s\n", message.c_str());
    return false;
}

// The whole text must be used up, so "12x" is refused although stod would read 12 from it. Empty
// text and values out of range make stod throw, and they also end as no value.
std::optional<double> number(const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (...) {
    }
    return std::nullopt;
}

picojson::value table1(picojson::object member) {
    picojson::object root;
    root["1"] = picojson::value(std::move(member));
    return picojson::value(std::move(root));
}

}  // namespace

bool copyJsonTables(const std::string& srcDir, const std::string& outDir) {
    std::vector<std::string> names = assets::stageTableNames();
    names.push_back(assets::effectTableName());
    for (const auto& name : names) {
        std::string error;
        auto value = assets::readJson(srcDir + "/tables/" + name, error);
        // Parsing before writing means a source that is not valid JSON is never copied.
        if (!value) return fail(error);
        if (!assets::writeJson(outDir + "/" + name, *value)) return fail("cannot write " + name);
    }
    return true;
}

bool makeTitleTables(const std::string& srcDir, const std::string& outDir) {
    std::string error;
    const std::string source = srcDir + "/text/titles.tsv";
    auto tsv = readTsv(source, error);
    if (!tsv) return fail(error);
    if (tsv->columns.size() != 5) return fail(source + ": expected points, ja_title, ja_sub, en_title, en_sub");
    // Title number 0 exists in the arrays but is never shown: it repeats the first title.
    picojson::array points, jaTitle, jaSub, enTitle, enSub;
    // Dereferences the parsed points without a test, so all rows must have passed the number check
    // below before the first call.
    auto add = [&](const std::vector<std::string>& row) {
        points.emplace_back(*number(row[0]));
        jaTitle.emplace_back(row[1]);
        jaSub.emplace_back(row[2]);
        enTitle.emplace_back(row[3]);
        enSub.emplace_back(row[4]);
    };
    if (tsv->rows.empty()) return fail(source + ": no titles");
    for (const auto& row : tsv->rows)
        if (!number(row[0])) return fail(source + ": points must be a number, found '" + row[0] + "'");
    // Three source rows give four entries, with row 1 at both 0 and 1, so that title i is row i
    // counted from 1.
    add(tsv->rows.front());
    for (const auto& row : tsv->rows) add(row);
    auto write = [&](const std::string& name, const picojson::array& title, const picojson::array& sub) {
        picojson::object member;
        member["title"] = picojson::value(title);
        member["title_sub"] = picojson::value(sub);
        member["point"] = picojson::value(points);
        return assets::writeJson(outDir + "/" + name, table1(member));
    };
    const auto names = assets::titleTableNames();
    if (!write(names.japanese, jaTitle, jaSub) || !write(names.english, enTitle, enSub))
        return fail("cannot write the title tables");
    return true;
}

bool makeAchievementTables(const std::string& srcDir, const std::string& outDir) {
    // The source of a mode's tables is achievements_<its name in lower case>.tsv.
    std::vector<std::string> sources;
    for (const modes::Mode& m : modes::kModes) {
        if (!m.achievementBase) continue;
        std::string name = m.name;
        // The character is taken as unsigned char because tolower is undefined for negative
        // values. A mode named EASY gives achievements_easy.tsv.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        sources.push_back(srcDir + "/text/achievements_" + name + ".tsv");
    }
    const auto names = assets::achievementTableNames();
    for (size_t m = 0; m < names.size(); ++m) {
        std::string error;
        // Sources and names are paired by position alone, so achievementTableNames must list the
        // same modes in the order of kModes.
        const std::string& source = sources[m];
        auto tsv = readTsv(source, error);
        if (!tsv) return fail(error);
        if (tsv->columns.size() != 3) return fail(source + ": expected points, ja, en");
        // Entry 0 is a placeholder; achievement id k is entry k + 1.
        picojson::array points{picojson::value(0.0)}, ja{picojson::value("")}, en{picojson::value("")};
        // The number of rows is not tested here; checkAchievementTables asks for 34 entries, which
        // means at least 33 rows.
        for (const auto& row : tsv->rows) {
            auto pt = number(row[0]);
            if (!pt) return fail(source + ": points must be a number, found '" + row[0] + "'");
            points.emplace_back(*pt);
            ja.emplace_back(row[1]);
            en.emplace_back(row[2]);
        }
        auto write = [&](const std::string& name, const picojson::array& texts) {
            picojson::object member;
            member["performancename"] = picojson::value(texts);
            member["getpt"] = picojson::value(points);
            return assets::writeJson(outDir + "/" + name, table1(member));
        };
        if (!write(names[m].japanese, ja) || !write(names[m].english, en))
            return fail("cannot write the achievement tables of " + source);
    }
    return true;
}

}  // namespace data
