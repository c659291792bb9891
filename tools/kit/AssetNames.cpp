// Names exactly as the screens spell them (including their historic spellings such as
// "achievment" and "Achivment"); a rename here must follow a rename in the game code.
#include "kit/AssetNames.h"

#include <cstdio>

#include "rules/Modes.h"

namespace assets {

namespace {

// Fills in format once for each number from `from` to `to`, both included, so "%d_s.png" with 1
// and 8 gives "1_s.png" to "8_s.png". A `from` above `to` gives an empty list. The format must
// hold exactly one conversion, and it must take an int.
std::vector<std::string> numbered(const char* format, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        char buffer[64];
        // snprintf cuts a name off at 63 characters instead of overrunning the buffer, so longer
        // formats need a larger one.
        std::snprintf(buffer, sizeof buffer, format, i);
        names.emplace_back(buffer);
    }
    return names;
}

// Copies `more` onto the end and drops no duplicates. The two arguments must be different vectors,
// because growing `to` would invalidate the range being read.
void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// Eight fixed names and four numbered families of eight, 40 in all. imageNames takes in this whole
// list, so a panel image is added here only.
std::vector<std::string> panelImageNames() {
    std::vector<std::string> names = {"back_panel.png", "back_panel_s.png", "front_panel.png",
                                      "front_panel_s.png", "flag_red.png", "flag_red_s.png",
                                      "bomb_red.png", "bomb_red_s.png"};
    append(names, numbered("%d.png", 1, 8));
    append(names, numbered("%d_s.png", 1, 8));
    append(names, numbered("flag_red_move%d.png", 1, 8));
    append(names, numbered("flag_red_move%d_s.png", 1, 8));
    return names;
}

std::vector<std::string> imageNames() {
    std::vector<std::string> names = {
        // splash, title menu
        "vellumoLogo.png", "bg01.png", "mine_title.png", "mine_button_record.png", "howto.png",
        "recommend.png", "sound_on.png", "sound_off.png",
        // play screen
        "bg02.png", "screen_default.png", "screen_small.png", "flag_on_red.png", "flag_off.png",
        "hint.png", "pause.png", "icon_bomb.png", "icon_timer.png", "bomb.png", "bomb_s.png",
        // end of a stage
        "sorvik_stageclear.png", "sorvik_gameover.png", "twitter120.png", "twitter_fukidashi.png",
        "nextstage.png", "backtitle.png",
        // popups
        "tovik_menu_window_b.png", "pause_button_title.png", "pause_button_game.png",
        "mine_yes.png", "mine_no.png",
        // record and how-to screens
        "record1.png", "record2.png", "return.png", "tovik_menu_left.png", "tovik_menu_right.png"};
    // The title buttons come from the mode table, so a new mode brings its image into the list by
    // itself. Two modes with the same button would list it twice.
    for (const modes::Mode& m : modes::kModes) names.emplace_back(m.titleButton);
    append(names, panelImageNames());
    append(names, numbered("mine_howto%d.png", 1, 5));
    append(names, numbered("mine_howto%d_ja.png", 1, 5));  // the same pictures, captions in Japanese
    return names;
}

std::string particleTextureName() { return "fireworks_spark.png"; }

// textsByFont starts from this list and then looks fonts up by the same spelling, so a name
// changed only here would leave its texts under the old one. isJapaneseFont also relies on
// "_english" being part of the name.
std::vector<std::string> fontNames() {
    return {"mine_game.fnt",
            "mine_title_font_white.fnt",
            "mine_stageclear_white.fnt",
            "mine_hintmovie.fnt",
            "mine_hintmovie_english.fnt",
            "mine_stageclearAchivment.fnt",
            "mine_stageclearAchivment_english.fnt",
            "mine_howto.fnt",
            "mine_howto_english.fnt",
            "mine_record_title.fnt",
            "mine_record_title2.fnt",
            "mine_record_next.fnt",
            "mine_record_recordachivement.fnt",
            "mine_record_recordachivement_english.fnt"};
}

// make_sounds writes its files under these same eight names, from a list of its own that must be
// kept in step.
std::vector<std::string> soundNames() {
    return {"button.mp3", "kezuru.mp3", "panel.mp3",       "flag.mp3",
            "bomb.mp3",   "stageclear.mp3", "achievment.mp3", "seisen.mp3"};
}

// One name for each mode and none skipped, so an index here is also the mode's index. The field is
// used without a test, so every mode must have a stage table.
std::vector<std::string> stageTableNames() {
    std::vector<std::string> names;
    for (const modes::Mode& m : modes::kModes) names.emplace_back(m.stageTable);
    return names;
}

std::vector<TablePair> achievementTableNames() {
    std::vector<TablePair> names;
    // Modes with a null achievementBase are left out, so an index into this list need not be the
    // mode's index. A base of "x" gives "x.json" and "x_en.json".
    for (const modes::Mode& m : modes::kModes)
        if (m.achievementBase)
            names.push_back({std::string(m.achievementBase) + ".json", std::string(m.achievementBase) + "_en.json"});
    return names;
}

// The braces fill TablePair in member order, Japanese first; swapped names would still compile and
// exchange the languages.
TablePair titleTableNames() { return {"title.json", "title_en.json"}; }
TablePair dictionaryNames() { return {"Localized_ja.plist", "Localized_en.plist"}; }
std::string effectTableName() { return "magic.json"; }

// Entry 3 with one system gives "fireworks03.plist"; with two it gives "fireworks03_1.plist" and
// "fireworks03_2.plist". The entry is padded to at least two digits.
std::vector<std::string> fireworksFileNames(int entry, int systems) {
    char buffer[64];
    // Zero and negative counts land here too, so the result always holds at least one name.
    if (systems <= 1) {
        std::snprintf(buffer, sizeof buffer, "fireworks%02d.plist", entry);
        return {buffer};
    }
    std::vector<std::string> names;
    for (int s = 1; s <= systems; ++s) {
        std::snprintf(buffer, sizeof buffer, "fireworks%02d_%d.plist", entry, s);
        names.emplace_back(buffer);
    }
    return names;
}

std::vector<std::string> dictionaryKeys() {
    std::vector<std::string> keys = {
        "KEYLANGUAGE", "KEYREVIEWBACK", "KEYREVIEW1", "KEYREVIEW2", "KEYREVIEW3",
        "KEYCLEAR1", "KEYCLEAR2", "KEYGAMEOVER1", "KEYGETPOINT",
        "KEYHINTMOVIEMES3_1", "KEYHINTMOVIEMES3_2", "KEYHINTMOVIEMES3_3",
        "KEYHINTMOVIEMES4_1", "KEYHINTMOVIEMES4_2",
        "KEYGETTITLE", "KEYGETPER1", "KEYGETPER11", "KEYGETPER2",
        "KEYRECORD", "KEYACHIEVMENT", "KEYLOCKED", "KEYUNLOCKED", "KEYNEXTTITLEMES",
        // Units in their form for one count ("1 win"), and the next title's unit.
        "KEYHINTMOVIEMES3_3_ONE", "KEYRECORDB3_ONE", "KEYRECORDB4_ONE", "KEYNEXTTITLEUNIT", "KEYNEXTTITLEUNIT_ONE"};
    // The upper bounds are fixed numbers, so a line added to one of these families in the
    // dictionaries needs its bound raised here.
    append(keys, numbered("KEYHINTMOVIEMES1_%d", 1, 4));
    append(keys, numbered("KEYHINTMOVIEMES2_%d", 1, 4));
    append(keys, numbered("KEYRECORD%d", 1, 7));
    append(keys, numbered("KEYRECORDB%d", 1, 6));
    return keys;
}

// All four keys are also in dictionaryKeys, so a rename has to be made in both lists.
std::vector<std::string> dictionaryImageKeys() {
    return {"KEYREVIEWBACK", "KEYREVIEW1", "KEYREVIEW2", "KEYREVIEW3"};
}

}  // namespace assets
