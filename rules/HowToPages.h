// The how-to screen's five pages in a ring, and their text lines in both languages.
#pragma once
#include <array>
#include <string>

namespace howto {

constexpr int kPageCount = 5;
constexpr int kLinesPerPage = 3;

// The page to the right of `page` (after 5 comes 1) and to the left (before 1 comes 5).
constexpr int right(int page) { return page >= kPageCount ? 1 : page + 1; }
constexpr int left(int page) { return page <= 1 ? kPageCount : page - 1; }

// The three lines of pages 1 to 4 (an empty line stays empty); page 5 has none.
using Lines = std::array<const char*, kLinesPerPage>;
inline constexpr std::array<Lines, 4> kJapanese = {{
    {"パネルをタップして", "開いていきましょう", ""},
    {"地雷が埋まっている", "パネルを開けると", "GameOverです"},
    {"数字は周りの８マスの", "地雷数を表しています", ""},
    {"地雷がある場所に", "旗を置くと便利です", ""},
}};
inline constexpr std::array<Lines, 4> kEnglish = {{
    {"Panel Tap,", "Let's open!", ""},
    {"Opening the panel", "that mine is buried,", "It is GameOver!"},
    {"Number is", "the number of 8 squares", "of land mines around."},
    {"When you place the flag", "on the location of the mine,", "It is convenient."},
}};

// The page's picture: its captions are drawn in the game's language ("mine_howto3.png" in
// English, "mine_howto3_ja.png" in Japanese).
inline std::string imageName(int page, bool japanese) {
    return "mine_howto" + std::to_string(page) + (japanese ? "_ja" : "") + ".png";
}

// The lines of a page, or null for a page without text.
inline const Lines* linesOf(int page, bool japanese) {
    if (page < 1 || page > 4) return nullptr;
    return &(japanese ? kJapanese : kEnglish)[static_cast<size_t>(page - 1)];
}

}  // namespace howto
