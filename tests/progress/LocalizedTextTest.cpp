// Localised texts: which dictionary a language reads, and keys that are not there.
#include "Fixture.h"

#include <plist/plist.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "platform/LocalizedText.h"

class Texts : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        writeFile("Localized_ja.plist", dictionary("JA", "ようこそ"));
        writeFile("Localized_en.plist", dictionary("EN", "Welcome"));
    }
    static std::string dictionary(const std::string& lang, const std::string& hello) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>KEYLANGUAGE</key><string>" + lang + "</string>"
               "<key>KEYHELLO</key><string>" + hello + "</string>"
               "<key>KEYRECORDB5</key><string>%d / %d</string></dict></plist>\n";
    }
    // The same dictionary in the binary form the game ships.
    static std::string binary(const std::string& xml) {
        plist_t root = nullptr;
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        std::string out(bytes, length);
        std::free(bytes);
        plist_free(root);
        return out;
    }
};

TEST_F(Texts, DeviceLanguageChoosesTheDictionary) {
    const struct {
        const char* lang;
        const char* hello;
        bool japanese;
    } cases[] = {{"ja", "ようこそ", true}, {"en", "Welcome", false}, {"fr", "Welcome", false},
                 {"", "Welcome", false}};
    // XML as written by hand, binary as the game ships them: read alike.
    for (bool inBinary : {false, true}) {
        SCOPED_TRACE(inBinary ? "binary" : "XML");
        if (inBinary) {
            writeFile("Localized_ja.plist", binary(dictionary("JA", "ようこそ")));
            writeFile("Localized_en.plist", binary(dictionary("EN", "Welcome")));
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.lang);
            setLanguage(c.lang);  // read anew at every lookup: a change shows at once
            EXPECT_EQ(LocalizedText("KEYHELLO"), c.hello);
            EXPECT_EQ(isJapaneseText(), c.japanese);
        }
        setLanguage("en");
        EXPECT_EQ(LocalizedText("KEYRECORDB5"), "%d / %d");
        EXPECT_EQ(LocalizedText("KEYNOTTHERE"), "KEYNOTTHERE");
    }
}

TEST_F(Texts, AMissingKeyComesBackAsItself) {
    EXPECT_EQ(LocalizedText("KEYNOTTHERE"), "KEYNOTTHERE");
    EXPECT_EQ(LocalizedText(""), "");
    EXPECT_EQ(LocalizedText(nullptr), "");
}

TEST_F(Texts, AMissingOrDamagedDictionaryReadsAsEmpty) {
    for (const char* text : {static_cast<const char*>(nullptr), "<plist><dict><key>", "\x01\x02garbage", "bplist00\xd1\x01"}) {
        SCOPED_TRACE(text ? text : "(missing)");
        removeFile("Localized_en.plist");
        if (text) writeFile("Localized_en.plist", text);
        EXPECT_EQ(LocalizedText("KEYHELLO"), "KEYHELLO");
        EXPECT_FALSE(isJapaneseText());
    }
    // The Japanese dictionary is not a stand-in for a missing English one.
    setLanguage("ja");
    EXPECT_EQ(LocalizedText("KEYHELLO"), "ようこそ");
}

// A screen makes dozens of lookups: a missing dictionary is reported once, and since nothing is
// cached the texts are back as soon as the file is.
TEST_F(Texts, AMissingDictionaryIsReportedOnceAndReadAgainEachTime) {
    removeFile("Localized_en.plist");
    ember::clearCapturedLog();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LocalizedText("KEYHELLO"), "KEYHELLO");
    int complaints = 0;
    for (const auto& line : ember::capturedLog()) complaints += line.find("Localized_en.plist") != std::string::npos;
    EXPECT_LE(complaints, 1);
    writeFile("Localized_en.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>KEYHELLO</key><string>Welcome</string></dict></plist>");
    EXPECT_EQ(LocalizedText("KEYHELLO"), "Welcome");
}

// The dictionaries go through the same guards as every plist the game reads: a dictionary nested
// 200,000 deep overflowed the stack inside the plist library when it freed the tree.
TEST_F(Texts, ADeeplyNestedDictionaryReadsAsEmptyWithALogLine) {
    std::string deep = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>KEYHELLO</key>";
    for (int i = 0; i < 200000; ++i) deep += "<array>";
    for (int i = 0; i < 200000; ++i) deep += "</array>";
    writeFile("Localized_en.plist", deep + "</dict></plist>");
    EXPECT_EQ(LocalizedText("KEYHELLO"), "KEYHELLO");
    EXPECT_EQ(logLinesWith("texts: Localized_en.plist is larger than 1048576 bytes").size(), 1u);
}
