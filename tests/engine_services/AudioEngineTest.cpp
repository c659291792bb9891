// The audio engine's record of calls, its volumes and what reaches the backend.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "TempDir.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace {

// Checks that the audio engine keeps its own record of names apart from what it hands to a
// backend. Recorder turns each backend call into a line of text in a vector the test owns, so one
// comparison covers calls, order, paths and volumes. The engine owns the Recorder, while the
// vector stays readable after the backend is dropped. The threaded test uses no recorder and
// counts what the engine itself recorded.
struct Recorder : AudioBackend {
    std::vector<std::string>* calls;
    explicit Recorder(std::vector<std::string>* out) : calls(out) {}
    unsigned playEffect(const std::string& p, float v) override {
        calls->push_back("effect " + p + " " + std::to_string(v));
        return 0;
    }
    void preloadEffect(const std::string& p) override { calls->push_back("preload " + p); }
    void playMusic(const std::string& p, bool loop, float v) override {
        calls->push_back("music " + p + (loop ? " loop " : " once ") + std::to_string(v));
    }
    void stopMusic() override { calls->push_back("stop"); }
    void setMusicVolume(float v) override { calls->push_back("musicvol " + std::to_string(v)); }
};

TEST(AudioEngineTest, RecordsNamesAsGivenAndHandsBackendsFullPaths) {
    test::TempDir tmp;
    std::ofstream(tmp.file("button.mp3")) << "x";
    // The shared FileUtils serves the whole process, so its search paths are saved here and put
    // back before the checks; later tests would otherwise search a temporary folder.
    auto saved = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({tmp.path()});

    AudioEngine audio;
    std::vector<std::string> calls;
    audio.setBackend(std::make_unique<Recorder>(&calls));
    // 20 * 0.025 is 0.5, seen below as 0.500000 on each effect line.
    audio.setEffectsVolume(20 * 0.025f);
    audio.setBackgroundMusicVolume(3.f);  // beyond full is full
    audio.preloadEffect("button.mp3");
    audio.playEffect("button.mp3");
    audio.playBackgroundMusic("bgm.mp3");
    audio.playEffect("missing.mp3");
    audio.stopBackgroundMusic();
    FileUtils::shared().setSearchPaths(saved);

    EXPECT_EQ(audio.played(), (std::vector<std::string>{"button.mp3", "bgm.mp3", "missing.mp3"}));
    EXPECT_EQ(audio.preloaded(), std::vector<std::string>{"button.mp3"});
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.f);
    // musicvol comes twice: a new backend is told the current volume, and then the 3 arrives cut
    // to 1. Names not found on disk, bgm.mp3 and missing.mp3, are passed on as given.
    EXPECT_EQ(calls, (std::vector<std::string>{"musicvol 1.000000", "musicvol 1.000000",
                                               "preload " + tmp.file("button.mp3"),
                                               "effect " + tmp.file("button.mp3") + " 0.500000",
                                               "music bgm.mp3 loop 1.000000", "effect missing.mp3 0.500000", "stop"}));

    audio.clearRecord();
    EXPECT_TRUE(audio.played().empty());
    EXPECT_TRUE(audio.preloaded().empty());
    audio.setBackend(nullptr);  // silent again: nothing more reaches the recorder
    audio.playEffect("button.mp3");
    // Still the seven calls from above, while played() goes on recording without a backend.
    EXPECT_EQ(calls.size(), 7u);
    EXPECT_EQ(audio.played().size(), 1u);
}

// Eight threads play 200 effects each, 8 * 200 = 1600. A record written without locking could lose
// entries.
TEST(AudioEngineTest, EffectsFromManyThreadsAreAllRecorded) {
    AudioEngine audio;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) audio.playEffect("tap.mp3");
        });
    // Swapping the backend meanwhile must be safe too.
    for (int i = 0; i < 50; ++i) audio.setBackend(nullptr);
    for (auto& t : threads) t.join();
    EXPECT_EQ(audio.played().size(), 1600u);
}

}  // namespace
}  // namespace ember
