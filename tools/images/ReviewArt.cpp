// The review prompt's panel and three buttons, one set per language; the dictionaries name them.
#include "images/Art.h"

using namespace draw;

namespace art {

namespace {

// The pointers refer to string literals, which live as long as the program, so nothing here needs
// freeing.
struct ReviewTexts {
    const char* suffix;
    const char* family;
    const char* heading;
    // Exactly four: panel always draws all of them, and a shorter initialiser would hand it null
    // pointers.
    const char* lines[4];
    const char* write;
    const char* never;
    const char* later;
};

// Filled by position, so the order must follow the struct. Another language also needs the array
// size raised.
const ReviewTexts kTexts[2] = {
    {"ja", kMixedBold, "いつも遊んでくれてありがとう！",
     {"よろしければレビューで", "感想を聞かせてください。", "レビューを書くと", "CRAZYモードが遊べます！"},
     "レビューを書く", "今後表示しない", "あとで"},
    {"en", kLatinBold, "Thanks for playing!",
     {"Would you tell us what", "you think in a review?", "Write one and the", "CRAZY mode opens!"},
     "WRITE A REVIEW", "DON'T ASK AGAIN", "LATER"},
};

void panel(const std::string& dir, const ReviewTexts& t) {
    Canvas c(700, 620);
    cairo_t* cr = c.cr();
    paperWindow(cr, 700, 620, palette::purpleDark);
    // Centres run from 190 to 510 in steps of 80, symmetric around x 350, the middle of the panel.
    for (int i = 0; i < 5; ++i) {
        star(cr, 190 + i * 80, 86, 30, 13, 5);
        fillAndOutline(cr, palette::gold, palette::goldDark, 3);
    }
    TextStyle h;
    h.family = t.family;
    h.size = 40;
    h.color = palette::purpleDark;
    h.embolden = 1.0;
    drawTextCentred(cr, t.heading, h, 350, 180, 620);
    TextStyle body;
    body.family = t.family;
    body.size = 36;
    body.color = palette::ink;
    body.embolden = 0.8;
    for (int i = 0; i < 4; ++i) {
        if (i == 3) body.color = palette::red;
        // The extra 20 parts the two sentences: the lines sit at y 270, 340, 430 and 500.
        drawTextCentred(cr, t.lines[i], body, 350, 270 + i * 70 + (i >= 2 ? 20 : 0), 620);
    }
    save(c, dir, std::string("review_back_") + t.suffix + ".png");
}

void button(const std::string& dir, const std::string& name, const char* family, const char* label, Rgb body,
            Rgb rim) {
    Canvas c(600, 116);
    ButtonLook look{body, rim, 34, 46};
    // The label stays empty because the text is drawn below with the language's own font family.
    glossyButton(c.cr(), 600, 116, look, "");
    TextStyle s;
    s.family = family;
    s.size = 44;
    s.color = palette::white;
    s.outline = 3.5;
    s.embolden = 1.2;
    // Derived from the rim, so each button's letters are outlined in a darker shade of its own
    // colour.
    s.outlineColor = darker(rim, 0.2);
    s.shadowDy = 3;
    drawTextCentred(c.cr(), label, s, 300, 54, 540);
    save(c, dir, name);
}

}  // namespace

void drawReviewArt(const std::string& dir) {
    for (const auto& t : kTexts) {
        panel(dir, t);
        // The suffix ends every file name, which keeps the sets of the languages apart.
        std::string suffix = std::string("_") + t.suffix + ".png";
        button(dir, "review_write" + suffix, t.family, t.write, palette::green, palette::greenDark);
        button(dir, "review_never" + suffix, t.family, t.never, palette::grey, palette::greyDark);
        button(dir, "review_later" + suffix, t.family, t.later, palette::blue, palette::blueDark);
    }
}

}  // namespace art
