// Property-list dictionaries (localised texts) and value trees (particle descriptions).
#include "engine/platform/PlistReader.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace {

// The prologue before the body is 142 characters long and the trailer after it is ten; the cut and
// the padding in the tests below count on both.
std::string plistXml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The low `bytes` bytes of v, highest first: 258 in four bytes gives 00 00 01 02.
std::string bigEndian(uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i));
    return out;
}

// A binary property list of the given encoded objects (object 0 is the root); references and
// offsets four bytes wide.
std::string binaryPlist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const auto& o : objects) {
        // Taken before the object is appended, so it is the object's start counted from the top of
        // the file; the first is 8, just past the magic.
        offsets.push_back(out.size());
        out += o;
    }
    uint64_t table = out.size();
    for (uint64_t off : offsets) out += bigEndian(off, 4);
    // The 32-byte trailer: six zero bytes, the widths of an offset and of a reference (4 and 4),
    // the object count, the root's index 0 and where the offset table starts. A reader begins
    // here, so the widths must match what bigEndian wrote above and in arrayObject.
    out += std::string(6, '\0') + '\4' + '\4' + bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return out;
}

// The low half of the first byte holds the count, and 15 there means that the count follows. One
// reference to object 1 becomes A1 00 00 00 01; an empty array is the single byte A0.
std::string arrayObject(const std::vector<uint32_t>& refs) {
    std::string o(1, static_cast<char>(0xA0 | std::min<size_t>(refs.size(), 15)));
    if (refs.size() >= 15) o += '\x12' + bigEndian(refs.size(), 4);  // the count as a four-byte integer
    for (uint32_t r : refs) o += bigEndian(r, 4);
    return o;
}

// The search paths and the log settings are shared by the whole process, so each test points them
// at its own folder and puts the paths and the echo back afterwards.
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
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // reader opens it. Binary mode keeps them exactly as given.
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
    // Scalars come back as text, an empty string keeps its key, and the array, the nested
    // dictionary and the data are left out without a log line.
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
    // 150 characters are the 142 of the prologue and eight more, so the text ends inside the
    // opening plist tag.
    write("cut.plist", plistXml("<dict><key>A</key><string>b</string>").substr(0, 150));
    write("unclosed.plist", "<?xml version=\"1.0\"?><plist><dict><key>A</key><string>b");
    // Well formed, but its root is no dictionary, which counts as unreadable here.
    write("array.plist", plistXml("<array><string>a</string></array>"));
    for (const char* name : {"missing.plist", "empty.plist", "garbage.plist", "cut.plist", "unclosed.plist", "array.plist"}) {
        // Cleared for each file, so the single line expected below belongs to this name alone.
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
    // The length is given because the bytes contain NULs, which would otherwise end the literal
    // after three.
    EXPECT_EQ(root.find("textureImageData")->asData()->bytes, std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10));
    ASSERT_NE(root.find("blend")->asArray(), nullptr);
    EXPECT_EQ(root.find("blend")->asArray()->at(0).asNumber(), 770);
    // The fallback of -1 shows that false really reads as the number 0, and is not merely
    // something without a number.
    EXPECT_EQ(root.find("yCoordFlipped")->asNumber(-1), 0);
    EXPECT_EQ(root.find("numberAsText")->asNumber(), 2.5);
    // Text that is no number yields the caller's fallback, unlike "2.5" above.
    EXPECT_EQ(root.find("textureFileName")->asNumber(-1), -1);
    EXPECT_EQ(root.find("absent"), nullptr);
    // Looking up a key in something other than a dictionary gives null, as an absent key does.
    EXPECT_EQ(root.find("blend")->find("x"), nullptr);
}

TEST_F(PlistReaderTest, ValueOfAnUnreadableFileIsNone) {
    write("garbage.plist", "<plist><dict><key>");
    EXPECT_TRUE(readPlistValue("garbage.plist").isNone());
    EXPECT_TRUE(readPlistValue("missing.plist").isNone());
    // One line for each failed read; the log is not cleared between the two.
    EXPECT_EQ(capturedLog().size(), 2u);
}

// The plist library frees (and reads binary lists) recursively: nesting like this overflowed the
// stack; it copies a binary object once per reference (330 bytes made 8 million nodes); and it
// asserts on a key holding a NUL. Such files, and files far larger than any the game ships, are
// refused before parsing.
TEST_F(PlistReaderTest, DeepLargeSelfMultiplyingOrUnreadableListsAreRefused) {
    auto nestedXml = [](int depth) {
        std::string xml = "<dict><key>a</key>";
        for (int i = 0; i < depth; ++i) xml += "<array>";
        for (int i = 0; i < depth; ++i) xml += "</array>";
        return plistXml(xml + "</dict>");
    };
    // Each level takes 15 characters, so this is about 3,000,000 bytes and the size limit refuses
    // it.
    write("huge.plist", nestedXml(200000));
    // About 900,000 bytes, below the size limit, so the depth has to be what refuses it.
    write("deep.plist", nestedXml(60000));

    std::vector<std::string> chain;
    // Object i - 1 refers to object i, and the empty array added last ends the chain. At nine
    // bytes an object, offset included, the file stays below the size limit.
    for (uint32_t i = 1; i < 100000; ++i) chain.push_back(arrayObject({i}));
    chain.push_back(arrayObject({}));
    write("deep_binary.plist", binaryPlist(chain));

    // Forty arrays of two references to the next: 2^40 nodes once every reference is copied.
    std::vector<std::string> doubling;
    // Only 40 levels and a few hundred bytes, so neither the depth nor the size limit catches it.
    for (uint32_t i = 1; i < 40; ++i) doubling.push_back(arrayObject({i, i}));
    doubling.push_back(arrayObject({}));
    write("doubling.plist", binaryPlist(doubling));

    // A dictionary whose key holds a NUL: the plist library asserts when asked for its text.
    const std::string dict = "\xD1" + bigEndian(1, 4) + bigEndian(2, 4);
    // The key's literal is split so that the hex escape does not swallow the "a", and its length
    // is given so that the NUL does not cut it short.
    write("nul_key.plist", binaryPlist({dict, std::string("\x53" "a\0b", 4), "\x51x"}));

    std::string padded = plistXml("<dict><key>a</key><string>b</string></dict>");
    // The spaces go in ahead of the ten-character trailer, so the list stays well formed and only
    // its size is wrong.
    padded.insert(padded.size() - 10, kMaxPlistBytes, ' ');
    write("large.plist", padded);

    const struct {
        const char* file;
        const char* why;
    } cases[] = {{"huge.plist", "larger than 1048576 bytes"},
                 {"deep.plist", "deeper than 64 levels"},
                 {"deep_binary.plist", "deeper than 64 levels"},
                 {"doubling.plist", "would expand to more than"},
                 {"large.plist", "larger than 1048576 bytes"},
                 {"nul_key.plist", "is damaged"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clearCapturedLog();
        EXPECT_TRUE(readPlistDictionary(c.file).empty());
        EXPECT_TRUE(readPlistValue(c.file).isNone());
        // Both readers must refuse the file, each with one line that gives the same reason.
        ASSERT_EQ(capturedLog().size(), 2u);
        for (const auto& line : capturedLog()) EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

// The guards leave lists of the shapes the game ships alone, in either form.
TEST_F(PlistReaderTest, NestingUpToTheLimitReadsInBothForms) {
    std::string nested = "<dict><key>a</key><string>b</string><key>n</key>";
    // Counting from 1 makes one array fewer than the limit; the dictionary around them is the
    // remaining level.
    for (size_t i = 1; i < kMaxPlistDepth; ++i) nested += "<array>";
    nested += "<integer>7</integer>";
    for (size_t i = 1; i < kMaxPlistDepth; ++i) nested += "</array>";
    // Neither closing tags inside an XML comment nor a self-closing array may upset the depth
    // count.
    nested += "<!-- </array></array> --><key>e</key><array/></dict>";
    const std::string xml = plistXml(nested);
    plist_t tree = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &tree);
    ASSERT_NE(tree, nullptr);
    char* bin = nullptr;
    uint32_t length = 0;
    // The library writes the binary form from the same tree, so both files hold the same content.
    // The buffer is separate from the tree and is freed once copied into a string.
    plist_to_bin(tree, &bin, &length);
    plist_free(tree);
    ASSERT_NE(bin, nullptr);
    write("nested.plist", xml);
    write("nested_binary.plist", std::string(bin, length));
    std::free(bin);
    for (const char* file : {"nested.plist", "nested_binary.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readPlistDictionary(file).at("a"), "b");
        PlistValue root = readPlistValue(file);
        const PlistValue* v = root.find("n");
        // One step inward for each array; a level that is not an array of exactly one element
        // turns v null and ends the walk.
        for (size_t i = 1; i < kMaxPlistDepth && v; ++i) v = v->asArray() && v->asArray()->size() == 1 ? &v->asArray()->front() : nullptr;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->asNumber(), 7);
    }
    EXPECT_TRUE(capturedLog().empty());
}

}  // namespace
}  // namespace ember
