#include "hosts/mine/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/KeyValueStore.h"
#include "hosts/mine/HostLog.h"
#include "hosts/mine/RendererNatives.h"

namespace minehost {

std::string defaultAssetDir() {
    // An installed game keeps its data under its own prefix (bin/mine beside share/...); one run
    // from its build finds the assets the build made.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = (program.parent_path() / MINE_INSTALLED_DATA_DIR).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return MINE_DEFAULT_ASSET_DIR;
}

namespace {
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

std::string desktopDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withTrailingSlash(xdg) + "vellumo-mine/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/vellumo-mine/";
    return {};
}

std::string defaultStorePath() {
    const std::string folder = desktopDataFolder();
    return folder.empty() ? std::string() : folder + "progress.sqlite";
}

namespace {
std::thread g_storeOpening;

// One game per store: a second one would overwrite the first one's records. Said in one line.
bool storeIsOurs() {
    auto& store = ember::KeyValueStore::shared();
    if (!store.heldByAnotherGame()) return true;
    std::fprintf(stderr, "mine: another game is running on %s; close it first (this one ends)\n", store.path().c_str());
    return false;
}
}  // namespace

void storeReady() {
    if (g_storeOpening.joinable()) g_storeOpening.join();
    if (!storeIsOurs()) std::exit(1);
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
    natives::setSearchPath(assets);
    if (!o.certFolder.empty()) natives::setCertificateFolder(o.certFolder);

    // The writable folder is the store's, named as a phone host names its files directory; the
    // game's other files (the shared screenshot) live there beside the progress, under a full
    // path, so the messages that name them can be followed from anywhere. A folder that cannot be
    // written in, or a store that cannot be opened, is logged, and progress is kept in memory.
    const std::string store = o.store.empty() ? defaultStorePath() : o.store;
    if (!o.storeFaults.empty()) {
        ember::faultvfs::setControlFile(o.storeFaults);
        ember::KeyValueStore::shared().setVfs(ember::faultvfs::install());
    }
    if (store.empty()) {
        installHostLog("", o.verbose);
        std::fprintf(stderr, "mine: neither XDG_DATA_HOME nor HOME names a folder; progress is kept in memory only\n");
        natives::setWritablePath("");
        ember::KeyValueStore::shared().open("");
        return true;
    }
    const std::filesystem::path storeDir = std::filesystem::absolute(store, ec).parent_path();
    // The game's log beside its progress (what the terminal is spared).
    installHostLog(ec ? std::string() : storeDir.string(), o.verbose);
    natives::setWritablePath(ec ? std::string() : storeDir.string());
    // Nothing else touches the store until storeReady(): the game's first step reads it.
    if (storeMeanwhile) g_storeOpening = std::thread([store] { ember::KeyValueStore::shared().open(store); });
    else ember::KeyValueStore::shared().open(store);
    return storeMeanwhile || storeIsOurs();
}

}  // namespace minehost
