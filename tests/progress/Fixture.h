// A fresh world for each test: its own temp directory as the only asset search path, a new
// store file in it, English unless a test says otherwise, the log captured and kept quiet.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh install again, for tests that run a table of cases.
    void restart() {
        TearDown();
        SetUp();
    }
    // Writes a data file into the test's asset directory.
    void writeFile(const std::string& name, const std::string& text);
    void removeFile(const std::string& name);
    // The device language the texts see ("ja", "en", "fr", ...).
    void setLanguage(const std::string& lang);
    // Dictionaries that make "KEYLANGUAGE" read "JA" in Japanese and "EN" in English.
    void writeDictionaries();
    bool storeHas(const std::string& key);
    // Log lines since the test began that contain text.
    std::vector<std::string> logLinesWith(const std::string& text);

    std::filesystem::path dir_;
    std::string language_ = "en";
};

// A title table file with the given point values, names "T<n>" and sub-lines "S<n>".
std::string titleJson(const std::vector<int>& points);
// An achievement table with count achievements (plus the placeholder) paying points[id]
// (or 10 each when points is shorter), named "A<id>".
std::string performanceJson(int count, const std::vector<int>& points = {});
