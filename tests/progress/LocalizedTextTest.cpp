// Localised texts: which dictionary a language reads, and keys that are not there.
#include "Fixture.h"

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
};

TEST_F(Texts, DeviceLanguageChoosesTheDictionary) {
    const struct {
        const char* lang;
        const char* hello;
        bool japanese;
    } cases[] = {{"ja", "ようこそ", true}, {"en", "Welcome", false}, {"fr", "Welcome", false},
                 {"", "Welcome", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        setLanguage(c.lang);  // read anew at every lookup: a change shows at once
        EXPECT_EQ(LocalizedText("KEYHELLO"), c.hello);
        EXPECT_EQ(isJapaneseText(), c.japanese);
    }
    EXPECT_EQ(LocalizedText("KEYRECORDB5"), "%d / %d");
}

TEST_F(Texts, AMissingKeyComesBackAsItself) {
    EXPECT_EQ(LocalizedText("KEYNOTTHERE"), "KEYNOTTHERE");
    EXPECT_EQ(LocalizedText(""), "");
    EXPECT_EQ(LocalizedText(nullptr), "");
}

TEST_F(Texts, AMissingOrDamagedDictionaryReadsAsEmpty) {
    for (const char* text : {static_cast<const char*>(nullptr), "<plist><dict><key>", "\x01\x02garbage"}) {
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
