// The file names the game code loads: the one list that the makers and the validator share.
#pragma once
#include <string>
#include <vector>

namespace assets {

// Every image the screens name directly (number and animation families expanded). Images named
// through the dictionaries (the review prompt) and particle textures are listed separately.
std::vector<std::string> imageNames();
// Images that stand for one 90 x 90 panel of the board (normal and overview forms).
std::vector<std::string> panelImageNames();
// Texture of the fireworks particles, named by the particle description files.
std::string particleTextureName();
// Bitmap fonts (.fnt) named by the screens.
std::vector<std::string> fontNames();
// Sound effects and the background music.
std::vector<std::string> soundNames();
// Stage tables of the modes, in the mode table's order.
std::vector<std::string> stageTableNames();
// Achievement tables: {Japanese, English} of each mode with achievements, in the table's order.
struct TablePair {
    std::string japanese;
    std::string english;
};
std::vector<TablePair> achievementTableNames();
TablePair titleTableNames();
TablePair dictionaryNames();
std::string effectTableName();
// The particle description files that effect entry `entry` with `systems` systems needs.
std::vector<std::string> fireworksFileNames(int entry, int systems);

// Dictionary keys the screens look up, and those whose value names an image.
std::vector<std::string> dictionaryKeys();
std::vector<std::string> dictionaryImageKeys();

}  // namespace assets
