#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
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

namespace {
// Lives until the process ends, so the clean-up at exit can still read it.
std::string* g_scratch = nullptr;
void removeScratch() {
    std::error_code ec;
    std::filesystem::remove_all(*g_scratch, ec);
}
}  // namespace

const std::string& scratchDir() {
    static const bool made = [] {
        namespace fs = std::filesystem;
        // Shared memory where there is some: files are written on every run.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("mine-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        g_scratch = new std::string(d.string() + "/");
        ember::FileUtils::shared().setSearchPaths({*g_scratch});
        std::atexit(removeScratch);
        return true;
    }();
    (void)made;
    return *g_scratch;
}

void writeScratch(const std::string& name, std::string_view bytes) {
    std::ofstream(scratchDir() + name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
