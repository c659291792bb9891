#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fuzzsupport {

void beginRun() {
    static bool once = [] {
        ember::setLogEcho(false);
        return true;
    }();
    (void)once;
    ember::clearCapturedLog();
}

const std::string& scratchDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        // Shared memory where there is some: files are written on every run.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("mine-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        ember::FileUtils::shared().setSearchPaths({d.string() + "/"});
        return d.string() + "/";
    }();
    return dir;
}

void writeScratch(const std::string& name, std::string_view bytes) {
    std::ofstream(scratchDir() + name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
