/*
 * Gives each progress test its own temporary directory, used both as the asset search path and as
 * the home of the key-value store. The engine's services are process-wide, so SetUp points them at
 * that directory and TearDown detaches them again. Between the two, tests write or remove asset
 * files, switch the language and look into the store and the captured log. The free functions at
 * the end build the JSON tables that tests write there.
 */
#include "Fixture.h"

#include <fstream>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "platform/LocalizedText.h"
#include "settings/Init.h"

namespace fs = std::filesystem;

void ProgressTest::SetUp() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("progress_test_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    ember::FileUtils::shared().setSearchPaths({dir_.string() + "/"});
    ember::KeyValueStore::shared().open((dir_ / "store.sqlite").string());
    ember::setLogEcho(false);
    ember::clearCapturedLog();
    ember::AudioEngine::shared().clearRecord();
    language_ = "en";
    // The source reads language_ at each call, so setLanguage works without installing it again.
    // It captures this, so TearDown has to remove it before the fixture is destroyed.
    setLanguageSource([this] { return language_; });
    Init::setClock(nullptr);
}

void ProgressTest::TearDown() {
    setLanguageSource(nullptr);
    Init::setClock(nullptr);
    // The store's file lies in the directory, so it is closed before the removal. The error code
    // keeps a failed removal from throwing.
    ember::KeyValueStore::shared().close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ember::setLogEcho(true);
}

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. An existing file is replaced.
void ProgressTest::writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
}

void ProgressTest::removeFile(const std::string& name) { fs::remove(dir_ / name); }

void ProgressTest::setLanguage(const std::string& lang) { language_ = lang; }

void ProgressTest::writeDictionaries() {
    auto plist = [](const std::string& lang) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\"><dict><key>KEYLANGUAGE</key><string>" + lang +
               "</string></dict></plist>\n";
    };
    writeFile("Localized_ja.plist", plist("JA"));
    writeFile("Localized_en.plist", plist("EN"));
}

bool ProgressTest::storeHas(const std::string& key) { return ember::KeyValueStore::shared().hasKey(key); }

std::vector<std::string> ProgressTest::logLinesWith(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : ember::capturedLog())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

// Points {5, 10} give the titles T0 and T1, the subtitles S0 and S1, and the points 5 and 10.
std::string titleJson(const std::vector<int>& points) {
    std::string names, subs, pts;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) {
            names += ',';
            subs += ',';
            pts += ',';
        }
        names.append("\"T").append(std::to_string(i)).append("\"");
        subs.append("\"S").append(std::to_string(i)).append("\"");
        pts.append(std::to_string(points[i]));
    }
    return "{\"1\":{\"title\":[" + names + "],\"title_sub\":[" + subs + "],\"point\":[" + pts + "]}}";
}

// Index 0 holds a placeholder, so id n sits at index n + 1. Ids without a given value get 10
// points: a count of 2 with {7} gives 0, 7, 10.
std::string performanceJson(int count, const std::vector<int>& points) {
    std::string names = "\"placeholder\"", pts = "0";
    for (int id = 0; id < count; ++id) {
        names.append(",\"A").append(std::to_string(id)).append("\"");
        const int p = id < static_cast<int>(points.size()) ? points[static_cast<size_t>(id)] : 10;
        pts.append(",").append(std::to_string(p));
    }
    return "{\"1\":{\"performancename\":[" + names + "],\"getpt\":[" + pts + "]}}";
}
