// Shared set-up of the bridge tests: a fresh store file per test, and a host that answers the
// game's host calls from a table the test sets and records every call by name.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/InProcessHost.h"
#include "engine/store/KeyValueStore.h"
#include "platform/InterfaceJNI.h"

namespace bridgetest {

class RecordingHost {
public:
    // Int methods answer from `answers` (a name not there is missing); the void methods listed in
    // `voids` exist.
    RecordingHost(std::map<std::string, int> answers,
                  std::vector<std::string> voids = {"imobileAdHidden", "imobileAdReDisp", "imobileAdRectHidden",
                                                    "imobileAdRectReDisp", "imobileInterSMenuAdDisp",
                                                    "imobileWallAdDisp", "showMovieAd", "setMovieAdShowOFF"})
        : host_(std::make_shared<ember::InProcessHost>()) {
        for (const auto& [name, value] : answers) {
            host_->define(InterfaceJNI::kHostClass, name, "()I", [this, name = name, value = value]() {
                calls_.push_back(name);
                return ember::InProcessHost::Answer{value};
            });
        }
        for (const auto& name : voids) {
            host_->define(InterfaceJNI::kHostClass, name, "()V", [this, name]() {
                calls_.push_back(name);
                return ember::InProcessHost::Answer{};
            });
        }
        ember::setJavaHost(host_);
    }
    ~RecordingHost() { ember::setJavaHost(nullptr); }

    std::vector<std::string> take() { return std::exchange(calls_, {}); }
    ember::InProcessHost& table() { return *host_; }

private:
    std::shared_ptr<ember::InProcessHost> host_;
    std::vector<std::string> calls_;
};

class FreshStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("bridge_tests_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(ember::KeyValueStore::shared().open((dir_ / "store.db").string()));
        ember::clearCapturedLog();
        ember::setLogEcho(false);
    }
    void TearDown() override {
        ember::setLogEcho(true);
        ember::KeyValueStore::shared().close();
        std::filesystem::remove_all(dir_);
    }
    static bool logged(const std::string& line) {
        for (const auto& l : ember::capturedLog())
            if (l == line) return true;
        return false;
    }
    ember::KeyValueStore& store() { return ember::KeyValueStore::shared(); }

    std::filesystem::path dir_;
};

}  // namespace bridgetest
