#include "hosts/mine/GameSetup.h"

#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace minehost {

std::string defaultAssetDir() { return MINE_DEFAULT_ASSET_DIR; }

std::string defaultStorePath() { return ember::KeyValueStore::defaultPath(); }

namespace {
std::thread g_storeOpening;
}

void storeReady() {
    if (g_storeOpening.joinable()) g_storeOpening.join();
}

bool prepareGame(const Options& o, bool storeMeanwhile) {
    if (!o.lang.empty()) ember::Device::setLanguage(o.lang);
    if (o.seed) ember::seedRandom(*o.seed);

    std::string assets = o.data.empty() ? defaultAssetDir() : o.data;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "mine: the asset directory %s is not a directory (build the game, or give --data DIR)\n",
                     assets.c_str());
        return false;
    }
    ember::FileUtils::shared().setSearchPaths({assets});

    // A store that cannot be opened is logged by the store, which then keeps progress in memory.
    const std::string store = o.store.empty() ? defaultStorePath() : o.store;
    // Nothing else touches the store until storeReady(): the game's first step reads it.
    if (storeMeanwhile) g_storeOpening = std::thread([store] { ember::KeyValueStore::shared().open(store); });
    else ember::KeyValueStore::shared().open(store);
    // The game's other files (the shared screenshot) live beside the progress, under a full
    // path, so the messages that name them can be followed from anywhere.
    const std::filesystem::path storeDir = std::filesystem::absolute(store, ec).parent_path();
    if (!ec && !storeDir.empty()) ember::FileUtils::shared().setWritablePath(storeDir.string());
    return true;
}

}  // namespace minehost
