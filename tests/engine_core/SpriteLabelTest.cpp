// Images and text: sprites from the texture cache, missing images, bitmap-font parsing with
// kerning, label layout and missing fonts.
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"

namespace ember::test {
namespace {

class Images : public EngineTest {};

// Both sprites must share one texture object, not merely equal pixels. The pixel buffer holds four
// bytes each in the order red, green, blue, alpha, so bytes 0 and 3 are the first pixel's 10 and
// 255.
TEST_F(Images, ASpriteTakesItsImageSizeAndTheCacheLoadsEachNameOnce) {
    writePng("panel.png", 90, 90, {10, 20, 30, 255});
    auto a = Sprite::create("panel.png");
    auto b = Sprite::create("panel.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), Size(90, 90));
    EXPECT_EQ(a->imageName(), "panel.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
    ASSERT_EQ(a->getTexture()->rgba.size(), 90u * 90 * 4);
    EXPECT_EQ(a->getTexture()->rgba[0], 10);
    EXPECT_EQ(a->getTexture()->rgba[3], 255);
    EXPECT_EQ(TextureCache::shared().allTextures().size(), 1u);
}

TEST_F(Images, AScreenThatHasGoneTakesItsOwnImagesWithItButNotThoseStillShown) {
    writePng("backdrop.png", 40, 60, {1, 2, 3, 255});
    writePng("shared.png", 20, 20, {4, 5, 6, 255});
    writePng("small.png", 8, 8, {7, 8, 9, 255});
    auto first = runScene();
    first->addChild(Sprite::create("backdrop.png"));
    first->addChild(Sprite::create("shared.png"));
    first->addChild(Sprite::create("small.png"));
    auto made = std::make_shared<Texture>();
    TextureCache::shared().addTexture("made", made);
    made.reset();
    auto second = Scene::create();
    second->addChild(Sprite::create("shared.png"));
    director().replaceScene(second);
    first.reset();
    frames(1);
    ASSERT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(TextureCache::shared().textureForKey("backdrop.png"));
    EXPECT_TRUE(TextureCache::shared().textureForKey("shared.png"));
    EXPECT_FALSE(TextureCache::shared().textureForKey("small.png"));
    EXPECT_TRUE(TextureCache::shared().textureForKey("made"));
    // Shown again, it is decoded anew from its file.
    auto again = Sprite::create("backdrop.png");
    ASSERT_EQ(again->getTexture()->rgba.size(), 40u * 60 * 4);
    EXPECT_EQ(again->getTexture()->rgba[2], 3);
}

TEST_F(Images, AMissingImageLogsOneLineAndGivesAnEmptySpriteThatDrawsNothing) {
    auto a = Sprite::create("nothere.png");
    auto b = Sprite::create("nothere.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->imageName(), "nothere.png");
    // Two sprites ask for the same missing name and only the first request logs. The whole log is
    // compared, so this has to come before the broken image is tried.
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{"ember: image not found: nothere.png"}));
    writeFile("broken.png", "not a png");
    EXPECT_EQ(Sprite::create("broken.png")->getContentSize(), Size(0, 0));
    RecordingRenderer r;
    a->visit(r, Affine::identity());
    EXPECT_TRUE(r.batches.empty());
}

TEST_F(Images, AHeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
    // The IHDR of a real 8 x 8 picture rewritten to 100000 x 100000, its checksum made valid.
    std::ifstream in(writePng("huge.png", 8, 8), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. The edits below index into that range.
    ASSERT_GE(bytes.size(), 33u);
    // The length is given because the text contains zero bytes, which would end it early.
    // 0x000186A0 is 100000, high byte first, once for the width and once for the height.
    const std::string size("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8);
    bytes.replace(16, 8, size);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes starting
    // at 12. With a wrong one the file could be turned down for the checksum, and the size limit
    // would go untested.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
    // PNG stores numbers high byte first, so k = 0 writes the top eight bits at byte 29 and k = 3
    // the lowest at byte 32.
    for (int k = 0; k < 4; ++k) bytes[29 + static_cast<size_t>(k)] = static_cast<char>(crc >> (24 - 8 * k));
    writeFile("huge.png", bytes);

    auto s = Sprite::create("huge.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{
                                 "ember: image huge.png claims 100000x100000 pixels, more than 8192 a side; not decoded",
                                 "ember: image unreadable: huge.png"}));
}

// SDL_image's decoder looped for ever on this 75-byte image (found by the fuzzer): a PNG cut off
// inside its data. It and a real image cut short are refused as damaged.
TEST_F(Images, ATruncatedImageIsRefusedAsDamaged) {
    const std::string looped(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0 \0\0\0 \x08\x06\0\0\0szz\xf4\0\0\0\x86"
        "bKGD\xff\xff\0\xff\xa0\xbd\xa7?\x93\0\0\x02\xc1IDATX\x85\xcd\x97m\x8f\xa3\x30\xff\xff\xff\x80j\x05\xff\xff\xff",
        75);
    writeFile("looped.png", looped);
    std::ifstream in(writePng("cut.png", 8, 8), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing IEND chunk takes 12 bytes and the checksum before it 4, so cutting 20 also
    // removes the last 4 bytes of compressed data.
    writeFile("cut.png", bytes.substr(0, bytes.size() - 20));  // into its image data
    for (const char* name : {"looped.png", "cut.png"}) {
        // Cleared for each image, so that the first line in the log belongs to the one being
        // tried.
        clearCapturedLog();
        auto s = Sprite::create(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        ASSERT_FALSE(capturedLog().empty());
        // Finding the prefix at position 0 means the line starts with it; the reason in the
        // brackets is left open, as it may differ between the two files.
        EXPECT_EQ(capturedLog().front().rfind("ember: image " + std::string(name) + " is damaged (", 0), 0u)
            << capturedLog().front();
    }
}

TEST_F(Images, ReplacingTheImageTakesTheNewSizeAndName) {
    writePng("big.png", 90, 90);
    writePng("small.png", 30, 20);
    auto s = Sprite::create("big.png");
    s->setImage("small.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->imageName(), "small.png");
    // Only a texture is handed over here, yet the sprite must report the new size and the
    // texture's name as well.
    s->setTexture(TextureCache::shared().addImage("big.png"), true);
    EXPECT_EQ(s->getContentSize(), Size(90, 90));
    EXPECT_EQ(s->imageName(), "big.png");
}

TEST_F(Images, TheQuadCarriesAnchorScaleTintOpacityAndTheImageTopAtTheTop) {
    writePng("p.png", 20, 10);
    auto s = Sprite::create("p.png");
    s->setPosition(100, 100);
    s->setScale(2);
    s->setColor({255, 0, 0});
    s->setOpacity(128);
    RecordingRenderer r;
    s->visit(r, Affine::identity());
    ASSERT_EQ(r.batches.size(), 1u);
    const Quad& q = r.batches[0].quads[0];
    EXPECT_EQ(r.batches[0].texture, s->getTexture().get());
    // The 20 x 10 image at scale 2 covers 40 x 20 units around its centre at (100, 100), so x runs
    // from 80 to 120 and y from 90 to 110.
    EXPECT_FLOAT_EQ(q.bl.x, 80);
    EXPECT_FLOAT_EQ(q.bl.y, 90);
    EXPECT_FLOAT_EQ(q.tr.x, 120);
    EXPECT_FLOAT_EQ(q.tr.y, 110);
    EXPECT_FLOAT_EQ(q.tl.v, 0);  // image row 0 at the top edge
    EXPECT_FLOAT_EQ(q.bl.v, 1);
    // Opacity goes into alpha alone; red stays 255 and is not multiplied down to 128.
    EXPECT_EQ(q.tr.color, (Color4B{255, 0, 0, 128}));
}

TEST_F(Images, ASpriteWithoutAnImageIsAPlainRectangleInItsColour) {
    auto box = Sprite::create();
    box->setTextureRect(Rect(0, 0, 300, 200));
    box->setColor({166, 166, 166});
    EXPECT_EQ(box->getContentSize(), Size(300, 200));
    RecordingRenderer r;
    box->visit(r, Affine::identity());
    ASSERT_EQ(r.batches.size(), 1u);
    // The quad is submitted with a null texture, so a renderer has to accept one and fill with the
    // vertex colour.
    EXPECT_EQ(r.batches[0].texture, nullptr);
    EXPECT_EQ(r.batches[0].quads[0].bl.color, (Color4B{166, 166, 166, 255}));
}

// A tiny font: 'A' and 'V' with a kerning pair, a space, and one page.
const char* kFont =
    "info face=\"Tiny Sans\" size=32 bold=0\n"
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0 chnl=15\n"
    "char id=86 x=20 y=0 width=20 height=30 xoffset=0 yoffset=5 xadvance=21 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "this line is nonsense\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

// Adds the font and its page image to the fixture directory. The base SetUp has to come first,
// since it creates that directory and puts it on the search path.
class Labels : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePng("tiny.png", 64, 64);
        writeFile("tiny.fnt", kFont);
    }
};

// A font only a screen's labels used goes with the screen, its page image with it; one the next
// screen shows stays, and a font asked for again is read again.
TEST_F(Labels, AScreenThatHasGoneTakesItsFontsWithItButNotThoseStillShown) {
    writeFile("other.fnt", std::string(kFont).replace(std::string(kFont).find("tiny.png"), 8, "othr.png"));
    writePng("othr.png", 64, 64);
    const std::string tinyPage = FileUtils::shared().fullPathForFilename("tiny.png");
    const std::string otherPage = FileUtils::shared().fullPathForFilename("othr.png");
    auto first = runScene();
    first->addChild(Label::createWithBMFont("A", "tiny.fnt"));
    first->addChild(Label::createWithBMFont("V", "other.fnt"));
    ASSERT_TRUE(TextureCache::shared().textureForKey(tinyPage));
    auto second = Scene::create();
    second->addChild(Label::createWithBMFont("AV", "other.fnt"));
    director().replaceScene(second);
    first.reset();
    frames(1);
    ASSERT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(TextureCache::shared().textureForKey(tinyPage)) << "the gone screen's font kept its page";
    EXPECT_TRUE(TextureCache::shared().textureForKey(otherPage));
    auto again = Label::createWithBMFont("AV", "tiny.fnt");
    EXPECT_GT(again->getContentSize().width, 0);
    EXPECT_TRUE(TextureCache::shared().textureForKey(tinyPage));
}

TEST_F(Labels, TheParserReadsMetricsGlyphsPagesAndKerning) {
    auto font = parseBitmapFont(kFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight, 40);
    EXPECT_EQ(font->base, 30);
    EXPECT_EQ(font->pageFiles, (std::vector<std::string>{"tiny.png"}));
    ASSERT_TRUE(font->glyph('V'));
    EXPECT_EQ(font->glyph('V')->x, 20);
    EXPECT_EQ(font->glyph('A')->xadvance, 22);
    EXPECT_EQ(font->kerning('A', 'V'), -3);
    // Kerning belongs to the ordered pair: A before V moves closer by 3, V before A does not. The
    // nonsense line in the font is skipped and does not fail the parse.
    EXPECT_EQ(font->kerning('V', 'A'), 0);
    std::string error;
    // A glyph without the common and page lines is no font, and neither is a common line alone.
    // The error text is optional; the second call does without it.
    EXPECT_FALSE(parseBitmapFont("char id=65 x=0\n", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(parseBitmapFont("common lineHeight=10\n"));
}

struct LayoutCase {
    const char* text;
    Size size;
};

TEST_F(Labels, ContentSizeIsAdvancesPlusKerningByLineHeightTimesLines) {
    // Advances are 22 for A, 21 for V and 10 for the space. AV is 22 - 3 + 21 = 40 wide, and two
    // lines take the width of the wider one and 2 x 40 = 80 in height. Empty text still keeps one
    // line's height.
    const LayoutCase cases[] = {
        {"A", {22, 40}},
        {"AV", {22 - 3 + 21, 40}},
        {"VA", {21 + 22, 40}},
        {"A V", {22 + 10 + 21, 40}},  // kerning only between neighbours
        {"AV\nA", {40, 80}},
        {"", {0, 40}},
        {"A\xE3\x81\x82", {22, 40}},  // a character the font lacks adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = Label::createWithBMFont(c.text, "tiny.fnt");
        ASSERT_TRUE(l);
        EXPECT_EQ(l->getContentSize(), c.size);
    }
}

TEST_F(Labels, AlignmentShiftsShortLinesInsideTheBlock) {
    auto left = Label::createWithBMFont("AV\nA", "tiny.fnt", 0, TextAlignment::Left);
    auto right = Label::createWithBMFont("AV\nA", "tiny.fnt", 0, TextAlignment::Right);
    auto centre = Label::createWithBMFont("A", "tiny.fnt", 100, TextAlignment::Center);
    // With the anchor at the lower left corner, quad positions can be read directly as distances
    // from the block's edges.
    for (auto* l : {left.get(), right.get(), centre.get()}) l->setAnchorPoint({0, 0});
    // Glyph quads come line by line, so the last quad of the batch belongs to the last line.
    auto firstGlyphOfLastLine = [](Label& l) {
        RecordingRenderer r;
        l.visit(r, Affine::identity());
        return r.batches.at(0).quads.back();
    };
    // Second line "A": left at 0 + xoffset 1; right-aligned by 40 - 22 = 18.
    EXPECT_FLOAT_EQ(firstGlyphOfLastLine(*left).bl.x, 1);
    EXPECT_FLOAT_EQ(firstGlyphOfLastLine(*right).bl.x, 19);
    // With a fixed width of 100 the spare room is 100 - 22 = 78; half of it, 39, goes to the left,
    // and the glyph's xoffset adds 1.
    EXPECT_FLOAT_EQ(firstGlyphOfLastLine(*centre).bl.x, 39 + 1);
    EXPECT_EQ(centre->getContentSize(), Size(100, 40));
    // Glyph top = line top - yoffset: the first line's 'A' spans 80-5 down to 45.
    RecordingRenderer r;
    left->visit(r, Affine::identity());
    EXPECT_FLOAT_EQ(r.batches[0].quads[0].tl.y, 75);
    EXPECT_FLOAT_EQ(r.batches[0].quads[0].bl.y, 45);
}

TEST_F(Labels, SetStringRelaysOutAndAMissingFontLogsOnceAndHasNoSize) {
    auto l = Label::createWithBMFont("A", "tiny.fnt");
    l->setString("AA");
    EXPECT_EQ(l->getString(), "AA");
    // Two advances of 22 with no kerning for this pair, so the size follows the new text and is
    // not kept from the old one.
    EXPECT_EQ(l->getContentSize(), Size(44, 40));
    EXPECT_EQ(l->getFontName(), "tiny.fnt");

    auto m1 = Label::createWithBMFont("hello", "missing.fnt");
    auto m2 = Label::createWithBMFont("again", "missing.fnt");
    ASSERT_TRUE(m1 && m2);
    // The label is still created and keeps its text; only its size is empty. Two labels naming the
    // same missing font share one log line.
    EXPECT_EQ(m1->getContentSize(), Size(0, 0));
    EXPECT_EQ(m1->getString(), "hello");
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{"ember: font not found: missing.fnt"}));
}

TEST_F(Labels, AGlyphWhoseCornerOverflowsAnIntStillLaysOut) {
    writeFile("huge.fnt",
              "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"tiny.png\"\n"
              "char id=65 x=2147483647 y=2147483647 width=2147483647 height=2147483647 xadvance=22 page=0\n");
    auto l = Label::createWithBMFont("A", "huge.fnt");
    ASSERT_TRUE(l);
    RecordingRenderer r;
    l->visit(r, Affine::identity());
    ASSERT_EQ(r.batches.size(), 1u);
    const auto& q = r.batches[0].quads.at(0);
    // The right edge is x + width = 4294967294, which a 32-bit int would wrap to -2 and so put it
    // left of the left edge. The sum has to be made in a wider type for this to hold.
    EXPECT_GT(q.br.u, q.bl.u);
}

// One U+FFFD for each malformed piece, and never a character lost after one. The labels and the
// asset checks share this decoder, so a text is checked as it is shown.
TEST(Utf8, MalformedPiecesBecomeOneReplacementEach) {
    // The bytes are a view over a literal measured up to its first zero byte, so a case containing
    // a zero byte would need its length given.
    struct Case {
        const char* name;
        std::string_view bytes;
        std::vector<uint32_t> expected;
    };
    // A sequence that is valid so far and then cut is one piece: E3 81 gives a single U+FFFD. A
    // byte that can never follow ends the piece at once, so in E0 80 AF the lead stands alone and
    // the other two count one each. Literals are split before the letter b because a hex escape
    // would otherwise read it as one more digit.
    const Case cases[] = {
        {"well formed", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", {'a', 0xE9, 0x3042, 0x1F600}},
        {"byte that starts nothing", "\xFF" "b", {0xFFFD, 'b'}},
        {"lone continuation byte", "\x80" "b", {0xFFFD, 'b'}},
        {"cut at the end", "\xE3\x81", {0xFFFD}},
        {"cut by a letter", "\xC3" "b", {0xFFFD, 'b'}},
        {"cut by a letter after two bytes", "\xE3\x81" "b", {0xFFFD, 'b'}},
        // The fault this guards against: a lead byte near the end swallowed the letter after it.
        {"cut near the end keeps the last letter", "\xE3" "b", {0xFFFD, 'b'}},
        {"cut by the next character", "\xE3\x81\xE3\x81\x82", {0xFFFD, 0x3042}},
        {"overlong slash", "\xC0\xAF" "b", {0xFFFD, 0xFFFD, 'b'}},
        {"overlong three bytes", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

// Quoted text made valid UTF-8 for a dump: each byte of a malformed piece as \xHH, the rest kept.
TEST(Utf8, MalformedBytesAreEscapedAndTheRestKept) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
        {"near: \xFF\xFE{", "near: \\xFF\\xFE{"},
        {"\xE3\x81" "b", "\\xE3\\x81b"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80x", "\\xED\\xA0\\x80x"},
        {"cut at the end \xF0\x9F\x98", "cut at the end \\xF0\\x9F\\x98"},
    };
    for (auto [bytes, escaped] : cases) EXPECT_EQ(escapeInvalidUtf8(bytes), escaped) << escaped;
}

}  // namespace
}  // namespace ember::test
