// The engine's Java side: the message box, the end and the sound calls go to the static methods
// of ember/lib/EmberServices with the arguments the engine passes; a host without the class or a
// method gets one log line per method and nothing else happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/jni/InProcessHost.h"
#include "engine/jni/JavaServices.h"
#include "engine/platform/MessageBox.h"

namespace {

namespace js = ember::java_services;
using ember::InProcessHost;
using ember::JavaArgs;

// Flattens the arguments into one comma-separated string, so a whole call can be compared as text.
// The variant's type picks the branch, and float is what remains. std::to_string writes floats
// with six decimals, so 0.5f becomes 0.500000.
std::string describe(const JavaArgs& args) {
    std::string out;
    for (const auto& a : args) {
        out += out.empty() ? "" : ",";
        if (auto* s = std::get_if<std::string>(&a)) out += *s;
        else if (auto* i = std::get_if<int>(&a)) out += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&a)) out += *b ? "true" : "false";
        else out += std::to_string(std::get<float>(a));
    }
    return out;
}

class JavaServices : public ::testing::Test {
protected:
    // The captured log is cleared because the tests count lines in it, and lines from an earlier
    // test would be counted too. The host starts without any methods; a test that wants answers
    // calls defineAll().
    void SetUp() override {
        ember::setLogEcho(false);
        ember::clearCapturedLog();
        host = std::make_shared<InProcessHost>();
        ember::setJavaHost(host);
        ember::useJavaServices();
    }
    // The functions from defineAll() hold a pointer to this fixture, so the host must leave the
    // process-wide slot before the fixture is destroyed.
    void TearDown() override {
        ember::setJavaHost(nullptr);
        ember::setLogEcho(true);
    }
    // Every method of the table answers and records its call.
    void defineAll() {
        for (const ember::JavaMethod& m : js::kAll) {
            const std::string name = m.name;
            const bool answersInt = std::string(m.signature).back() == 'I';
            // name and answersInt are captured by value because the function runs long after this
            // loop step has ended.
            host->define(js::kClass, m.name, m.signature, [this, name, answersInt](const JavaArgs& a) {
                calls.push_back(name + "(" + describe(a) + ")");
                return answersInt ? InProcessHost::Answer{7} : InProcessHost::Answer{};
            });
        }
    }
    // Shared with the slot, so a method defined here during a test is visible to the engine at
    // once.
    std::shared_ptr<InProcessHost> host;
    std::vector<std::string> calls;
};

TEST_F(JavaServices, EveryCallReachesItsMethodWithItsArguments) {
    defineAll();
    auto& audio = ember::AudioEngine::shared();
    ember::messageBox("command", "review@https://store.example/app");
    ember::endApplicationOnJavaSide();
    audio.preloadEffect("button.mp3");
    const unsigned id = audio.playEffect("button.mp3");
    audio.stopEffect(id);
    audio.playBackgroundMusic("seisen.mp3", true);
    audio.stopBackgroundMusic();
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(0.25f);
    // The 7 is what defineAll() answers. It must come back as the effect's id and be passed on to
    // stopEffect, as calls[4] shows.
    EXPECT_EQ(id, 7u) << "the Java side's id";
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0], "showMessageBox(command,review@https://store.example/app)");
    EXPECT_EQ(calls[1], "endApplication()");
    // Only the ends of the text are compared because the engine may put a folder in front of the
    // file name. In playEffect another argument follows the name, hence the search for the name
    // with its comma.
    EXPECT_TRUE(calls[2].starts_with("preloadEffect(") && calls[2].ends_with("button.mp3)")) << calls[2];
    EXPECT_TRUE(calls[3].starts_with("playEffect(") && calls[3].find("button.mp3,") != std::string::npos) << calls[3];
    EXPECT_EQ(calls[4], "stopEffect(7)");
    EXPECT_TRUE(calls[5].starts_with("playBackgroundMusic(") && calls[5].ends_with("seisen.mp3,true)")) << calls[5];
    EXPECT_EQ(calls[6], "stopBackgroundMusic()");
    EXPECT_EQ(calls[7], "setBackgroundMusicVolume(0.500000)");
    EXPECT_EQ(calls[8], "setEffectsVolume(0.250000)");
}

TEST_F(JavaServices, AMissingClassOrMethodIsOneLogLineAndNothingElse) {
    auto& audio = ember::AudioEngine::shared();
    // No EmberServices at all: every call does nothing, the message itself still reaches the log.
    ember::messageBox("Notice", "hello");
    // With no method to answer, the id is 0.
    EXPECT_EQ(audio.playEffect("a.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("b.mp3"), 0u);
    ember::endApplicationOnJavaSide();
    // Fetches the log anew on each call, so later checks see lines added since. It counts lines
    // that contain the text, not occurrences of it.
    auto count = [](const std::string& part) {
        const auto log = ember::capturedLog();
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("ember/lib/EmberServices.showMessageBox(Ljava/lang/String;Ljava/lang/String;)V"), 1);
    EXPECT_EQ(count("ember: message box: Notice: hello"), 1);
    EXPECT_EQ(count("EmberServices.playEffect(Ljava/lang/String;F)I"), 1) << "once, however many effects";
    EXPECT_EQ(count("EmberServices.endApplication()V"), 1);

    // A method declared with another signature is missing too.
    host->define(js::kClass, "stopEffect", "(J)V", [](const JavaArgs&) { return InProcessHost::Answer{}; });
    audio.stopEffect(3);
    audio.stopEffect(4);
    EXPECT_EQ(count("EmberServices.stopEffect(I)V"), 1);
}

}  // namespace
