// The validator must accept the assets the build makes and reject each kind of damage the game
// could not live with. Each case copies the built assets, breaks one thing and expects a problem
// line that names it.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "check/AssetChecks.h"
#include "engine/platform/PlistMemory.h"
#include "kit/JsonFile.h"
#include "kit/PlistFile.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the built assets, so damage done in one case cannot reach
// another case or the build's directory. The helpers check their steps with ASSERT_ macros, which
// return only from the helper itself: a caller that must not go on after a failed step has to ask
// HasFatalFailure().
class BuiltAssetsCopy : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/asset_checks_XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array,
        // and dir_ is set only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The target directory already exists, so the contents of MINE_ASSET_DIR land directly in
        // it, not in a subdirectory.
        fs::copy(MINE_ASSET_DIR, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Loads a JSON file of the copy, lets `edit` change it and writes it back.
    void editJson(const std::string& name, const std::function<void(picojson::object&)>& edit) {
        std::string error;
        auto value = assets::readJson(dir_ + "/" + name, error);
        ASSERT_TRUE(value) << error;
        // get() returns a reference into the parsed value, so what `edit` changes is what gets
        // written back below.
        edit(value->get<picojson::object>());
        ASSERT_TRUE(assets::writeJson(dir_ + "/" + name, *value));
    }
    void replaceText(const std::string& name, const std::string& from, const std::string& to) {
        auto text = assets::readWholeFile(dir_ + "/" + name);
        ASSERT_TRUE(text);
        // Only the first occurrence is replaced. A text that is not there fails the test, so a
        // pattern that no longer fits the asset is reported as such and the file is not left
        // undamaged in silence.
        auto at = text->find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << name;
        text->replace(at, from.size(), to);
        ASSERT_TRUE(assets::writeWholeFile(dir_ + "/" + name, *text));
    }
    // The same property list in XML (the shipped dictionaries are binary; the game reads both),
    // so that a text edit can damage it.
    void rewriteAsXml(const std::string& name) {
        auto bytes = assets::readWholeFile(dir_ + "/" + name);
        ASSERT_TRUE(bytes);
        plist_t root = ember::plistFromMemory(*bytes);
        ASSERT_NE(root, nullptr) << name;
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        // The XML is a separate buffer, so the tree can go before the assertion that might leave
        // the function.
        plist_free(root);
        ASSERT_NE(xml, nullptr);
        // Copied and released before the write is asserted, because a failed assertion returns at
        // once and would leak the buffer.
        const std::string text(xml, length);
        std::free(xml);
        ASSERT_TRUE(assets::writeWholeFile(dir_ + "/" + name, text));
    }
    // Loads a dictionary of the copy, lets `edit` change it and writes it back.
    void editDictionary(const std::string& name, const std::function<void(assets::StringDictionary&)>& edit) {
        std::string error;
        auto dictionary = assets::readStringDictionary(dir_ + "/" + name, error);
        ASSERT_TRUE(dictionary) << error;
        edit(*dictionary);
        ASSERT_TRUE(assets::writeStringDictionary(dir_ + "/" + name, {dictionary->begin(), dictionary->end()}));
    }
    // This helper and array() are for keys the built file has: operator[] inserts a null value for
    // a missing key, and get() then fails on its type.
    static picojson::object& member1(picojson::object& root) { return root["1"].get<picojson::object>(); }
    static picojson::array& array(picojson::object& o, const std::string& key) { return o[key].get<picojson::array>(); }

    // Runs the validator over the copy in its present state, one problem per line; an empty string
    // means the assets were accepted.
    std::string joinedProblems() {
        std::string all;
        for (const auto& p : assets::checkAssets(dir_)) all += p + "\n";
        return all;
    }

    std::string dir_;
};

// The baseline of the damage cases: the copy gives no problem line before an edit, so a line found
// after one comes from that edit.
TEST_F(BuiltAssetsCopy, UntouchedAssetsPass) { EXPECT_EQ(joinedProblems(), ""); }

// One row of the damage table. `apply` takes the base fixture because DamagedAssets is declared
// later and itself needs this type as its parameter.
struct Damage {
    const char* name;
    std::function<void(BuiltAssetsCopy&)> apply;
    const char* expected;  // part of the problem line that must appear
};

// The using declarations make the protected helpers public, since the lambdas of the table are not
// members and could not call them otherwise.
class DamagedAssets : public BuiltAssetsCopy, public ::testing::WithParamInterface<Damage> {
public:
    using BuiltAssetsCopy::editJson;
    using BuiltAssetsCopy::editDictionary;
    using BuiltAssetsCopy::replaceText;
    using BuiltAssetsCopy::rewriteAsXml;
    using BuiltAssetsCopy::member1;
    using BuiltAssetsCopy::array;
    const std::string& dir() const { return dir_; }
};

TEST_P(DamagedAssets, AreRejectedWithAReason) {
    GetParam().apply(*this);
    // A failed helper has returned only to the lambda, which returned here. Stopping now keeps the
    // real cause from being followed by a misleading complaint about a missing problem line.
    if (HasFatalFailure()) return;
    const std::string problems = joinedProblems();
    // A substring search, so further problem lines are allowed: one damage may upset several
    // checks.
    EXPECT_NE(problems.find(GetParam().expected), std::string::npos)
        << "expected a problem mentioning \"" << GetParam().expected << "\", got:\n" << problems;
}

// Test names and failure messages show the damage by name, not as bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

using D = DamagedAssets;
// Each lambda casts its argument down to D to reach the public helpers; that is valid because the
// test passes a DamagedAssets. The expected texts quote the validator's wording, so a message
// changed there has to be changed here too.
const Damage kDamages[] = {
    {"StageWithoutRoomForASafeStart",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("stage_easy.json", [](picojson::object& root) {
             // 60 + 9 = 69 is more than the 64 panels, while 60 alone would still fit: the row
             // tests the added 9, not merely a count above the board's size.
             root["3"].get<picojson::object>()["bomb"] = picojson::value(60.0);  // 8 x 8 board
         });
     },
     "stage_easy.json stage \"3\": bomb 60 + 9 exceeds its 64 panels"},
    {"MissingStageKey",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).editJson("stage_hard.json", [](picojson::object& r) { r.erase("10"); }); },
     "stage_hard.json stage \"10\": missing"},
    {"NonNumericStageField",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("stage_normal.json", [](picojson::object& r) {
             // The key stays and only its type changes, which separates this case from a missing
             // one.
             r["5"].get<picojson::object>()["banmen_y"] = picojson::value("sixteen");
         });
     },
     "stage_normal.json stage \"5\": \"banmen_y\" is not a number"},
    // Regression: a number beyond the int range was once converted straight to an int (undefined
    // behaviour); the game's reading clamps it, and the board it asks for is refused.
    {"StageSideNear1e300",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("stage_easy.json", [](picojson::object& r) {
             // The clamp shows in the expected text: 2147483647 is the largest 32-bit int. The
             // text ends at the \"x\", so the other side of the board does not matter.
             r["2"].get<picojson::object>()["banmen_x"] = picojson::value(1e300);
         });
     },
     "stage_easy.json stage \"2\": has an impossible board 2147483647x"},
    {"TitlePointNear1e300",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("title_en.json", [](picojson::object& r) {
             // The messages count titles from 0. With entry 2 raised this far, the one that fails
             // to ascend is its successor, hence title 3 in the expected line.
             D::array(D::member1(r), "point")[2] = picojson::value(1e300);
         });
     },
     "title_en.json: points must ascend, but title 3 needs"},
    {"AchievementPointsNear1e300",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("performance_easy.json", [](picojson::object& r) {
             // Only one file of the pair is edited, so the huge number is expected to surface as a
             // difference from the _en table.
             D::array(D::member1(r), "getpt")[1] = picojson::value(1e300);
         });
     },
     "achievement tables: performance_easy.json and performance_easy_en.json differ in count or points"},
    {"UnequalTitleArrays",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("title.json", [](picojson::object& r) { D::array(D::member1(r), "title_sub").pop_back(); });
     },
     "title.json: arrays \"title\", \"title_sub\" and \"point\" differ in length"},
    {"TitlePointsOutOfOrder",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("title_en.json", [](picojson::object& r) {
             // Here the lowered entry itself falls below its predecessor, so title 5 is named, not
             // the one after it.
             D::array(D::member1(r), "point")[5] = picojson::value(1.0);
         });
     },
     "title_en.json: points must ascend, but title 5"},
    {"TitlePointsDifferBetweenLanguages",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("title.json", [](picojson::object& r) {
             auto& points = D::array(D::member1(r), "point");
             // The last entry has no successor, so adding 1 keeps the list ascending and leaves
             // only the comparison with title_en.json to notice it.
             points.back() = picojson::value(points.back().get<double>() + 1);
         });
     },
     "needs different points in the two languages"},
    {"TooFewAchievements",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("performance_normal_en.json", [](picojson::object& r) {
             auto& one = D::member1(r);
             // Both arrays are cut to the same 20 entries; cutting one alone would break the
             // equal-length rule as well as the minimum of 34.
             D::array(one, "performancename").resize(20);
             D::array(one, "getpt").resize(20);
         });
     },
     "performance_normal_en.json: only 20 entries, at least 34 needed"},
    {"UnequalAchievementArrays",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("performance_hard.json", [](picojson::object& r) {
             D::array(D::member1(r), "getpt").push_back(picojson::value(5.0));
         });
     },
     "performance_hard.json: \"performancename\" and \"getpt\" differ in length"},
    {"MagicEntryWithShortStartArray",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("magic.json", [](picojson::object& r) { D::array(D::member1(r), "p09_start_x").pop_back(); });
     },
     "magic.json entry 9: start and end arrays differ in length"},
    {"MagicEntryWithTooManySystems",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editJson("magic.json", [](picojson::object& r) {
             // All four arrays get 7 elements, padded with zeros, so their lengths agree and only
             // the upper limit of 6 is broken.
             for (const char* key : {"p04_x", "p04_y", "p04_start_x", "p04_start_y"})
                 D::array(D::member1(r), key).resize(7, picojson::value(0.0));
         });
     },
     "magic.json entry 4: 7 particle systems, 1 to 6 supported"},
    {"MissingFireworksFile",
     [](BuiltAssetsCopy& t) { fs::remove(static_cast<D&>(t).dir() + "/fireworks09.plist"); },
     "particle file fireworks09.plist is missing"},
    {"MissingImage",
     [](BuiltAssetsCopy& t) { fs::remove(static_cast<D&>(t).dir() + "/back_panel_s.png"); },
     "image back_panel_s.png is missing"},
    {"MissingReviewImage",
     [](BuiltAssetsCopy& t) { fs::remove(static_cast<D&>(t).dir() + "/review_later_en.png"); },
     "KEYREVIEW3 names the image review_later_en.png, which is missing"},
    {"MissingSound",
     [](BuiltAssetsCopy& t) { fs::remove(static_cast<D&>(t).dir() + "/kezuru.mp3"); },
     "sound kezuru.mp3 is missing"},
    {"MissingDictionaryKey",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).editDictionary("Localized_en.plist", [](auto& d) { d.erase("KEYGETTITLE"); }); },
     "Localized_en.plist: key KEYGETTITLE is missing"},
    {"JapaneseDictionaryWithoutLanguageMark",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).editDictionary("Localized_ja.plist", [](auto& d) { d["KEYLANGUAGE"] = "EN"; }); },
     "Localized_ja.plist: KEYLANGUAGE must be \"JA\""},
    {"TextWithACharacterNoFontHas",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).editDictionary("Localized_ja.plist", [](auto& d) {
             // The character goes only into texts holding this phrase, which ties the case to the
             // font named in the expected line; U+9B31 there is the code point of the appended
             // character.
             for (auto& [key, text] : d)
                 if (text.find("獲得ポイント") != std::string::npos) text += "鬱";
         });
     },
     "font mine_stageclearAchivment.fnt: missing glyph U+9B31"},
    // Files the game's own readers refuse: the validator reads each format with them.
    {"StageTableThatIsNotJson",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).replaceText("stage_easy.json", "{", "{,"); },
     "stage_easy.json is not valid JSON"},
    {"FontWithoutItsCommonLine",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).replaceText("mine_game.fnt", "common lineHeight=", "commonlineHeight="); },
     "font mine_game.fnt: no common line with a line height"},
    {"DictionaryThatIsNoPropertyList",
     [](BuiltAssetsCopy& t) {
         // The conversion has to come first: the shipped file is binary, and the search for
         // \"<dict>\" would fail in it.
         static_cast<D&>(t).rewriteAsXml("Localized_en.plist");
         static_cast<D&>(t).replaceText("Localized_en.plist", "<dict>", "<dict");
     },
     "Localized_en.plist: not a property-list dictionary"},
    {"ParticleFileThatIsNoPropertyList",
     [](BuiltAssetsCopy& t) { static_cast<D&>(t).replaceText("fireworks09.plist", "<dict>", "<dict"); },
     "fireworks09.plist: not a property-list dictionary"},
    {"ParticleTextureThatDoesNotDecode",
     [](BuiltAssetsCopy& t) {
         // One changed character leaves the property list well formed, so only decoding the
         // texture can reveal it. The search text includes the key, the line break and the tab, so
         // it depends on the file keeping that layout.
         static_cast<D&>(t).replaceText("fireworks09.plist", "<key>textureImageData</key>\n\t<string>H4sI",
                                        "<key>textureImageData</key>\n\t<string>H4sJ");
     },
     "fireworks09.plist: its embedded texture does not decode to a PNG"},
    // A cut character shows as U+FFFD on the label, which no font holds.
    {"TextWithACutCharacter",
     [](BuiltAssetsCopy& t) {
         static_cast<D&>(t).rewriteAsXml("Localized_ja.plist");
         // The last character of the phrase is E3 83 88 in UTF-8; leaving out its third byte makes
         // an incomplete sequence.
         static_cast<D&>(t).replaceText("Localized_ja.plist", "獲得ポイント", "獲得ポイ\xE3\x83");
     },
     "missing glyph U+FFFD"},
    {"FontPageMissing",
     [](BuiltAssetsCopy& t) { fs::remove(static_cast<D&>(t).dir() + "/mine_game_0.png"); },
     "font mine_game.fnt: page mine_game_0.png is missing"},
};

// The row's name ends the test's full name, as in
// EachDamage/DamagedAssets.AreRejectedWithAReason/MissingSound, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachDamage, DamagedAssets, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
