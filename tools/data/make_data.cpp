// make_data <assets-src> <assetdir>: writes the data tables, dictionaries and particle files.
// Run after make_images: the particle files embed the spark image.
#include <cstdio>

#include "data/Tables.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_data <assets-src> <assetdir>\n");
        return 2;
    }
    const std::string src = argv[1], out = argv[2];
    bool ok = data::copyJsonTables(src, out);
    ok = data::makeTitleTables(src, out) && ok;
    ok = data::makeAchievementTables(src, out) && ok;
    ok = data::makeDictionaries(src, out) && ok;
    ok = data::makeParticleFiles(src, out) && ok;
    return ok ? 0 : 1;
}
