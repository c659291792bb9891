// A small world for driving the play screen without a device: a temporary data directory on
// the search path with a stage table and a few panel images, a fresh store, and helpers to run
// frames and touch the screen through the director's dispatcher in design units.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/ImageCodec.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "screens/GScene.h"
#include "rules/DesignSize.h"
#include "rules/Modes.h"

class PlayWorld {
public:
    PlayWorld() {
        char pattern[] = "/tmp/play-world-XXXXXX";
        dir_ = mkdtemp(pattern);
        ember::setLogEcho(false);
        ember::FileUtils::shared().setSearchPaths({dir_ + "/"});
        ember::FileUtils::shared().setWritablePath(dir_ + "/");
        ember::TextureCache::shared().removeAll();
        ember::KeyValueStore::shared().open(dir_ + "/store.db");
        ember::AudioEngine::shared().clearRecord();
        ember::seedRandom(12345);
        // The design area the launch names.
        ember::Director::shared().setDesignResolutionSize(design::kWidth, design::kHeight);
        // The closed panel is 90 x 90 like the game's art; the overview's is smaller.
        writePng("back_panel.png", 90, 90);
        writePng("back_panel_s.png", 45, 45);
        for (const char* button : {"screen_default.png", "screen_small.png", "flag_on_red.png", "flag_off.png"})
            writePng(button, 120, 120);
    }
    ~PlayWorld() {
        leaveScreen();
        ember::KeyValueStore::shared().close();
        ember::TextureCache::shared().removeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    const std::string& dir() const { return dir_; }

    // Every stage of the mode's table gets this board.
    void writeStageTable(int mode, int cols, int rows, int bombs) {
        const char* file = modes::of(mode).stageTable;
        std::ofstream out(dir_ + "/" + file);
        out << "{";
        for (int s = 1; s <= 10; ++s)
            out << (s > 1 ? "," : "") << "\"" << s << "\":{\"name\":\"s" << s << "\",\"banmen_x\":" << cols
                << ",\"banmen_y\":" << rows << ",\"bomb\":" << bombs << ",\"getpoint\":10}";
        out << "}";
    }

    void writePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {200, 200, 200, 255});
        std::ofstream(dir_ + "/" + name, std::ios::binary) << ember::encodePng(w, h, rgba.data());
    }

    // Builds the play screen of a mode and makes it the running scene.
    GScene* openScreen(int mode, int cols, int rows, int bombs) {
        writeStageTable(mode, cols, rows, bombs);
        GScene::sharedGameManager()->m_mode = mode;
        auto scene = GScene::scene();
        auto& director = ember::Director::shared();
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        frames(1);
        screen_ = scene->getChildren().empty()
                      ? nullptr
                      : dynamic_cast<GScene*>(scene->getChildren().back().get());
        frames(10);  // slide-ins finish; the scroll flag of the first offset is cleared
        return screen_;
    }

    void leaveScreen() {
        if (!screen_) return;
        auto& director = ember::Director::shared();
        director.replaceScene(ember::Scene::create());
        director.mainLoop(1 / 60.f);
        screen_ = nullptr;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) ember::Director::shared().mainLoop(1 / 60.f);
    }

    static void tap(ember::Vec2 p) {
        auto& d = ember::Director::shared();
        d.touchesBegan(1, p);
        d.touchesEnded(1, p);
        frames(1);
    }

    static void drag(ember::Vec2 from, ember::Vec2 to, int steps = 10) {
        auto& d = ember::Director::shared();
        d.touchesBegan(1, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            d.touchesMoved(1, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        d.touchesEnded(1, to);
        frames(1);
    }

    // The centre of a menu item on the screen, in design units: where a finger taps it.
    static ember::Vec2 centreOf(ember::MenuItem& item) {
        const ember::Rect box = item.boundingBox();
        return item.getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }

    // Where panel i lies on the screen, in design units.
    static ember::Vec2 onScreen(const GScene& s, int i) {
        return s.m_panels[static_cast<size_t>(i)]->getParent()->convertToWorldSpace(
            s.m_panels[static_cast<size_t>(i)]->getPosition());
    }

private:
    std::string dir_;
    GScene* screen_ = nullptr;
};
