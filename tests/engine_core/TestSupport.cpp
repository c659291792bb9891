/*
 * Returns the engine's shared objects to a known state around each test, and runs frames and
 * writes fixture files for the tests. SetUp must come before the helpers: it makes the directory
 * that the file writers fill and points the file search at it, and TearDown deletes it.
 */
#include "TestSupport.h"

#include <fstream>
#include <random>

#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"

namespace ember::test {

void EngineTest::SetUp() {
    Director& d = director();
    d.end();
    d.getScheduler().unscheduleAll();
    d.getActionManager().removeAllActions();
    d.getTouchDispatcher().removeAllHandlers();
    d.getTouchDispatcher().setDispatchEvents(true);
    d.resume();
    d.startAnimation();
    d.setRenderer(nullptr);
    d.setOverlay(nullptr);
    d.setFrameSize({810, 1438});
    d.setDesignResolutionSize(810, 1438);
    TextureCache::shared().removeAll();
    FontCache::shared().removeAll();
    clearCapturedLog();
    setLogEcho(false);

    std::random_device rd;
    // The random number keeps test processes running side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("ember_core_" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    FileUtils::shared().setSearchPaths({dir_.string() + "/"});
}

void EngineTest::TearDown() {
    director().end();
    director().getScheduler().unscheduleAll();
    director().getActionManager().removeAllActions();
    director().getTouchDispatcher().removeAllHandlers();
    TextureCache::shared().removeAll();
    FontCache::shared().removeAll();
    setLogEcho(true);
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

ScenePtr EngineTest::runScene() {
    auto scene = Scene::create();
    director().runWithScene(scene);
    return scene;
}

void EngineTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) director().mainLoop(dt);
}

std::string EngineTest::writePng(const std::string& name, int w, int h, Color4B c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << encodePng(w, h, rgba.data());
    return path;
}

std::string EngineTest::writeFile(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace ember::test
