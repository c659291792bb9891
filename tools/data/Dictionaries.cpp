// The two localisation dictionaries, made from one source that holds both languages per key.
#include <cstdio>

#include "data/Tables.h"
#include "data/Tsv.h"
#include "kit/AssetNames.h"
#include "kit/PlistFile.h"

namespace data {

// Both languages are taken from the source before either file is written, so an unreadable or
// malformed source changes neither output.
bool makeDictionaries(const std::string& srcDir, const std::string& outDir) {
    std::string error;
    const std::string source = srcDir + "/text/strings.tsv";
    auto tsv = readTsv(source, error);
    // readTsv makes the rows agree with the header but accepts any width, so this check is what
    // makes row[0] to row[2] valid below. A failed read has left its reason in error.
    if (!tsv || tsv->columns.size() != 3) {
        std::fprintf(stderr, "make_data: %s\n", tsv ? (source + ": expected key, ja, en").c_str() : error.c_str());
        return false;
    }
    std::vector<std::pair<std::string, std::string>> ja, en;
    for (const auto& row : tsv->rows) {
        ja.emplace_back(row[0], row[1]);
        en.emplace_back(row[0], row[2]);
    }
    const auto names = assets::dictionaryNames();
    if (!assets::writeStringDictionary(outDir + "/" + names.japanese, ja) ||
        !assets::writeStringDictionary(outDir + "/" + names.english, en)) {
        std::fprintf(stderr, "make_data: cannot write the dictionaries\n");
        return false;
    }
    return true;
}

}  // namespace data
