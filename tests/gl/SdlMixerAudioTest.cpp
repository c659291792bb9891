// The SDL2_mixer sound backend under SDL's dummy driver: nothing is heard, nothing fails, and
// the audio engine's record of calls is the same as with the silent backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sdl/SdlMixerAudio.h"

namespace ember::test {
namespace {

// 0.1 s of 16-bit mono silence at 22050 Hz.
void writeWav(const std::filesystem::path& path) {
    // 2205 samples of two bytes each make 4410 data bytes.
    const uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Bytes go out in the machine's own order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts all that follows it: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header and the samples, here 4446.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any backend is created. The last argument overwrites an existing value, so
        // each test starts from the dummy driver even after another has changed it.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = std::filesystem::temp_directory_path() / ("gl_tests_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        writeWav(dir / "button.wav");
        writeWav(dir / "bgm.wav");
        FileUtils::shared().addSearchPath(dir.string() + "/");
        // The engine outlives each test, and the tests compare its whole record.
        AudioEngine::shared().clearRecord();
    }
    void TearDown() override {
        // Takes the test's backend out of the shared engine before the sound files are deleted.
        AudioEngine::shared().setBackend(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(MixerAudio, PlaysThroughTheDummyDeviceAndKeepsTheRecord) {
    setLogEcho(false);
    clearCapturedLog();
    AudioEngine::shared().setBackend(SdlMixerAudio::create());
    auto& audio = AudioEngine::shared();
    audio.setEffectsVolume(0.5f);
    audio.preloadEffect("button.wav");
    audio.playEffect("button.wav");
    audio.playBackgroundMusic("bgm.wav", true);
    audio.setBackgroundMusicVolume(0.25f);
    audio.stopBackgroundMusic();
    // A file that is not there: one log line however often it is played, never a failure.
    audio.playEffect("missing.wav");
    audio.playEffect("missing.wav");
    setLogEcho(true);

    // Requests are recorded in call order whether or not the file exists; preloading and stopping
    // add nothing here.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"button.wav", "bgm.wav", "missing.wav", "missing.wav"}));
    EXPECT_EQ(audio.preloaded(), std::vector<std::string>{"button.wav"});
    int missingLines = 0;
    // Each match adds 1, so log lines about other things do not affect the count.
    for (const auto& line : capturedLog()) missingLines += line.find("missing.wav") != std::string::npos;
    EXPECT_EQ(missingLines, 1);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.25f);
}

TEST_F(MixerAudio, NoDeviceAtAllLeavesTheGameSilentWithOneLine) {
    // Replaces the dummy driver from SetUp, so opening the audio device fails inside create().
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setLogEcho(false);
    clearCapturedLog();
    auto backend = SdlMixerAudio::create();
    // Back on before the ASSERT below, which would leave the test early.
    setLogEcho(true);
    ASSERT_NE(backend, nullptr);
    // A null cast means create() returned some other backend type in place of the mixer. This has
    // to be checked before the pointer is moved away.
    EXPECT_EQ(dynamic_cast<SdlMixerAudio*>(backend.get()), nullptr);
    EXPECT_EQ(capturedLog().size(), 1u);
    AudioEngine::shared().setBackend(std::move(backend));
    AudioEngine::shared().playEffect("button.wav");
    EXPECT_EQ(AudioEngine::shared().played(), std::vector<std::string>{"button.wav"});
}

}  // namespace
}  // namespace ember::test
