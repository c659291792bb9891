// validate_assets <assetdir>: prints every problem found and exits 1 if there is any.
#include <cstdio>

#include "check/AssetChecks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: validate_assets <assetdir>\n");
        return 2;
    }
    const auto problems = assets::checkAssets(argv[1]);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("assets in %s: all checks passed\n", argv[1]);
        return 0;
    }
    std::printf("assets in %s: %zu problem(s)\n", argv[1], problems.size());
    return 1;
}
