/*
 * Gathers, for each bitmap font, sample texts that together contain the characters it has to show.
 * textsByFont reads both dictionaries once, then goes through the screens in turn, and the helpers
 * append dictionary values, table strings and fixed words to the list of the font concerned. Each
 * text carries its origin, so that a message can point at the source. Nothing is removed or
 * merged, and a file or key that cannot be found simply adds no text. A screen that starts using
 * another font or key has to be followed here by hand.
 */
#include "kit/TextSources.h"

#include "rules/HowToPages.h"
#include "rules/Modes.h"
#include "kit/AssetNames.h"
#include "kit/JsonFile.h"
#include "kit/PlistFile.h"

namespace assets {

namespace {

using Texts = std::vector<ShownText>;

// Texts the screens compose themselves: mode names, fixed words of the formats and digits.
const std::vector<std::string> kModeNames = [] {
    // Runs once, before main, and copies the names in the mode table's order. The table must
    // therefore be ready without start-up code from another source file.
    std::vector<std::string> names;
    for (const modes::Mode& m : modes::kModes) names.emplace_back(m.name);
    return names;
}();
// Stands for every number and time put together at run time: a font that holds these characters
// can show any value made of them.
const std::string kDigits = "0123456789-.:";

// The how-to pages' lines, from the table the screen shows them from.
std::vector<std::string> howToLines(bool japanese) {
    std::vector<std::string> lines;
    // Blank lines are left out, since they need no characters. The test reads the first character
    // of the line, so each table entry must point to a string, if only an empty one.
    for (const auto& page : japanese ? howto::kJapanese : howto::kEnglish)
        for (const char* line : page)
            if (*line) lines.push_back(line);
    return lines;
}

void addLiterals(Texts& to, const std::string& origin, const std::vector<std::string>& texts) {
    for (const auto& t : texts) to.push_back({origin, t});
}

void addKeys(Texts& to, const StringDictionary& dictionary, const std::string& fileName,
             const std::vector<std::string>& keys) {
    // A key the dictionary lacks is passed over in silence. The lookup uses find because the
    // dictionary is const and must not gain empty entries.
    for (const auto& key : keys) {
        auto it = dictionary.find(key);
        if (it != dictionary.end()) to.push_back({fileName + " " + key, it->second});
    }
}

// rfind with start position 0 can match only at the very beginning, which makes it a plain prefix
// test. "KEYRECORD" thus finds "KEYRECORD1" and "KEYRECORDB5" as well as itself, in the map's
// sorted order.
std::vector<std::string> keysWithPrefix(const StringDictionary& dictionary, const std::string& prefix) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

// Strings of member "1" -> `arrayName` of a JSON table.
void addTableStrings(Texts& to, const std::string& assetDir, const std::string& fileName,
                     const std::string& arrayName) {
    // Filled by readJson but not passed on. Each step below checks the type before get, and the
    // first mismatch returns with nothing added.
    std::string error;
    auto root = readJson(assetDir + "/" + fileName, error);
    if (!root || !root->is<picojson::object>()) return;
    const auto& object = root->get<picojson::object>();
    auto member = object.find("1");
    if (member == object.end() || !member->second.is<picojson::object>()) return;
    const auto& table = member->second.get<picojson::object>();
    auto array = table.find(arrayName);
    if (array == table.end() || !array->second.is<picojson::array>()) return;
    const auto& items = array->second.get<picojson::array>();
    // Items that are not strings are skipped but still counted, so the origin gives the true
    // position: in ["", 5, "A"] the "A" is reported as index 2. An empty array never enters the
    // loop.
    for (size_t i = 1; i < items.size(); ++i)  // entry 0 is a placeholder the game never shows
        if (items[i].is<std::string>())
            to.push_back({fileName + " " + arrayName + "[" + std::to_string(i) + "]",
                          items[i].get<std::string>()});
}

}  // namespace

// Works by exclusion: apart from mine_game.fnt, a name without "_english" counts as Japanese, even
// one that is not in fontNames.
bool isJapaneseFont(const std::string& fontName) {
    return fontName != "mine_game.fnt" && fontName.find("_english") == std::string::npos;
}

std::map<std::string, std::vector<ShownText>> textsByFont(const std::string& assetDir) {
    std::map<std::string, Texts> fonts;
    // The bare lookup creates an empty entry, so every font appears in the result even when no
    // text is found for it.
    for (const auto& name : fontNames()) fonts[name];

    std::string error;
    const auto names = dictionaryNames();
    // A dictionary that cannot be read becomes an empty one, so the code below needs no special
    // case and the other language is still collected.
    const StringDictionary ja = readStringDictionary(assetDir + "/" + names.japanese, error).value_or(StringDictionary{});
    const StringDictionary en = readStringDictionary(assetDir + "/" + names.english, error).value_or(StringDictionary{});
    auto bothLanguages = [&](Texts& to, const std::vector<std::string>& keys) {
        addKeys(to, ja, names.japanese, keys);
        addKeys(to, en, names.english, keys);
    };
    const auto titles = titleTableNames();
    auto addTitles = [&](Texts& to, bool japanese, bool english) {
        for (const char* array : {"title", "title_sub"}) {
            if (japanese) addTableStrings(to, assetDir, titles.japanese, array);
            if (english) addTableStrings(to, assetDir, titles.english, array);
        }
    };
    auto addAchievements = [&](Texts& to, bool japanese) {
        for (const auto& pair : achievementTableNames())
            addTableStrings(to, assetDir, japanese ? pair.japanese : pair.english, "performancename");
    };

    // Play screen heading, timer and mine counter.
    std::string heading = "STAGE";
    // All mode names are joined into one sample, although the screen shows a single one. Only the
    // characters matter, and the joining also brings in the space.
    for (const std::string& name : kModeNames) heading += " " + name;
    addLiterals(fonts["mine_game.fnt"], "play screen", {heading, kDigits});

    // Title menu and record screen: the current title in either language.
    addTitles(fonts["mine_title_font_white.fnt"], true, true);
    addTitles(fonts["mine_record_title.fnt"], true, true);
    bothLanguages(fonts["mine_record_next.fnt"], {"KEYNEXTTITLEMES", "KEYNEXTTITLEUNIT", "KEYNEXTTITLEUNIT_ONE"});
    addLiterals(fonts["mine_record_next.fnt"], "record screen", {" -", kDigits});
    bothLanguages(fonts["mine_record_title2.fnt"], {"KEYRECORD", "KEYACHIEVMENT"});
    addLiterals(fonts["mine_record_title2.fnt"], "record screen", kModeNames);

    // Record rows: statistics in either language, achievement lists per language.
    Texts& rows = fonts["mine_record_recordachivement.fnt"];
    // The Japanese dictionary supplies the key list for both languages, so the two need the same
    // KEYRECORD keys. The reference `rows` stays valid while other fonts are looked up, because a
    // std::map does not move its elements.
    bothLanguages(rows, keysWithPrefix(ja, "KEYRECORD"));
    addKeys(rows, ja, names.japanese, {"KEYLOCKED", "KEYUNLOCKED"});
    addLiterals(rows, "record screen", {kDigits, " "});
    addAchievements(rows, true);
    Texts& rowsEnglish = fonts["mine_record_recordachivement_english.fnt"];
    // No statistics are added here: the font above carries them in both languages, and this one
    // needs only the lock states and the English achievements.
    addKeys(rowsEnglish, en, names.english, {"KEYLOCKED", "KEYUNLOCKED"});
    addLiterals(rowsEnglish, "record screen", {kDigits, " "});
    addAchievements(rowsEnglish, false);

    // Result line under the banner.
    bothLanguages(fonts["mine_stageclear_white.fnt"],
                  {"KEYCLEAR1", "KEYCLEAR2", "KEYGAMEOVER1", "KEYRECORDB5", "KEYRECORDB6"});
    addLiterals(fonts["mine_stageclear_white.fnt"], "result line", {"  Time ", kDigits});

    // Hint popups.
    addKeys(fonts["mine_hintmovie.fnt"], ja, names.japanese, keysWithPrefix(ja, "KEYHINTMOVIEMES"));
    addLiterals(fonts["mine_hintmovie.fnt"], "hint popup", {kDigits});
    // Here each language takes the key list from its own dictionary, so a hint that exists only in
    // English is still covered.
    addKeys(fonts["mine_hintmovie_english.fnt"], en, names.english, keysWithPrefix(en, "KEYHINTMOVIEMES"));
    addLiterals(fonts["mine_hintmovie_english.fnt"], "hint popup", {kDigits});

    // Result popups: achievements, points, titles.
    const std::vector<std::string> popupKeys = {"KEYGETTITLE", "KEYGETPOINT", "KEYGETPER1", "KEYGETPER11",
                                                "KEYGETPER2"};
    Texts& popup = fonts["mine_stageclearAchivment.fnt"];
    // From here on the pair of popup fonts is filled in parallel, one language each. Mode names
    // and digits go to both, as they are the same in either language.
    addKeys(popup, ja, names.japanese, popupKeys);
    addAchievements(popup, true);
    addTitles(popup, true, false);
    addLiterals(popup, "result popup", kModeNames);
    addLiterals(popup, "result popup", {"point ", kDigits});
    Texts& popupEnglish = fonts["mine_stageclearAchivment_english.fnt"];
    addKeys(popupEnglish, en, names.english, popupKeys);
    addAchievements(popupEnglish, false);
    addTitles(popupEnglish, false, true);
    addLiterals(popupEnglish, "result popup", kModeNames);
    // Not a sentence the popup shows, but the fixed English words around the number, put together
    // to cover their letters.
    addLiterals(popupEnglish, "result popup", {"Get point points.", kDigits});

    // How-to pages.
    addLiterals(fonts["mine_howto.fnt"], "how-to page", howToLines(true));
    addLiterals(fonts["mine_howto_english.fnt"], "how-to page", howToLines(false));
    // The splash's notice while the saved progress cannot be read yet, in the how-to's fonts.
    addKeys(fonts["mine_howto.fnt"], ja, names.japanese, {"KEYWAITPROGRESS"});
    // Adds to the lists the how-to pages have just filled, so these fonts must hold the characters
    // of both uses.
    addKeys(fonts["mine_howto_english.fnt"], en, names.english, {"KEYWAITPROGRESS"});
    return fonts;
}

}  // namespace assets
