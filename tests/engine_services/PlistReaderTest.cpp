// Property-list dictionaries (localised texts) and value trees (particle descriptions).
#include "engine/platform/PlistReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace {

std::string plistXml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

class PlistReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({tmp.path()});
        setLogEcho(false);
        clearCapturedLog();
    }
    void TearDown() override {
        FileUtils::shared().setSearchPaths(saved_);
        setLogEcho(true);
    }
    void write(const std::string& name, const std::string& bytes) { std::ofstream(tmp.file(name), std::ios::binary) << bytes; }

    test::TempDir tmp;
    std::vector<std::string> saved_;
};

TEST_F(PlistReaderTest, DictionaryKeepsStringsAndTheTextOfNumbers) {
    write("Localized_ja.plist", plistXml(R"(<dict>
  <key>KEYLANGUAGE</key><string>JA</string>
  <key>KEYRECORD</key><string>記録 &amp; 実績</string>
  <key>KEYEMPTY</key><string></string>
  <key>COUNT</key><integer>-12</integer>
  <key>RATIO</key><real>0.5</real>
  <key>FLAG</key><true/>
  <key>LIST</key><array><string>a</string></array>
  <key>NESTED</key><dict><key>x</key><string>y</string></dict>
  <key>BLOB</key><data>AAEC</data>
</dict>)"));

    PlistDictionary dict = readPlistDictionary("Localized_ja.plist");
    EXPECT_EQ(dict, (PlistDictionary{{"KEYLANGUAGE", "JA"},
                                     {"KEYRECORD", "記録 & 実績"},
                                     {"KEYEMPTY", ""},
                                     {"COUNT", "-12"},
                                     {"RATIO", "0.5"},
                                     {"FLAG", "true"}}));
    EXPECT_TRUE(capturedLog().empty());
}

TEST_F(PlistReaderTest, UnreadableDictionaryReadsEmptyWithOneLogLine) {
    write("empty.plist", "");
    write("garbage.plist", "\x01\x02not a plist at all\xff");
    write("cut.plist", plistXml("<dict><key>A</key><string>b</string>").substr(0, 150));
    write("unclosed.plist", "<?xml version=\"1.0\"?><plist><dict><key>A</key><string>b");
    write("array.plist", plistXml("<array><string>a</string></array>"));
    for (const char* name : {"missing.plist", "empty.plist", "garbage.plist", "cut.plist", "unclosed.plist", "array.plist"}) {
        clearCapturedLog();
        EXPECT_TRUE(readPlistDictionary(name).empty()) << name;
        auto log = capturedLog();
        ASSERT_EQ(log.size(), 1u) << name;
        EXPECT_NE(log[0].find(name), std::string::npos) << log[0];
    }
}

TEST_F(PlistReaderTest, ValueTreeCarriesNumbersTextAndDecodedData) {
    write("fireworks01.plist", plistXml(R"(<dict>
  <key>maxParticles</key><integer>250</integer>
  <key>emitterType</key><real>0</real>
  <key>angleVariance</key><real>-360.5</real>
  <key>sourcePositionVariancex</key><integer>-7</integer>
  <key>textureFileName</key><string>fire.png</string>
  <key>textureImageData</key><data>H4sIAAAAAAAAAw==</data>
  <key>blend</key><array><integer>770</integer><integer>1</integer></array>
  <key>yCoordFlipped</key><false/>
  <key>numberAsText</key><string>2.5</string>
</dict>)"));

    PlistValue root = readPlistValue("fireworks01.plist");
    ASSERT_NE(root.asDict(), nullptr);
    EXPECT_EQ(root.find("maxParticles")->asNumber(), 250);
    EXPECT_EQ(root.find("angleVariance")->asNumber(), -360.5);
    EXPECT_EQ(root.find("sourcePositionVariancex")->asNumber(), -7);
    EXPECT_EQ(*root.find("textureFileName")->asString(), "fire.png");
    EXPECT_EQ(root.find("textureImageData")->asData()->bytes, std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10));
    ASSERT_NE(root.find("blend")->asArray(), nullptr);
    EXPECT_EQ(root.find("blend")->asArray()->at(0).asNumber(), 770);
    EXPECT_EQ(root.find("yCoordFlipped")->asNumber(-1), 0);
    EXPECT_EQ(root.find("numberAsText")->asNumber(), 2.5);
    EXPECT_EQ(root.find("textureFileName")->asNumber(-1), -1);
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_EQ(root.find("blend")->find("x"), nullptr);
}

TEST_F(PlistReaderTest, ValueOfAnUnreadableFileIsNone) {
    write("garbage.plist", "<plist><dict><key>");
    EXPECT_TRUE(readPlistValue("garbage.plist").isNone());
    EXPECT_TRUE(readPlistValue("missing.plist").isNone());
    EXPECT_EQ(capturedLog().size(), 2u);
}

}  // namespace
}  // namespace ember
