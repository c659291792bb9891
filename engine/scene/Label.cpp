/*
 * Turns text into positioned glyph rectangles when something changes and replays them on each
 * draw. Init and the setters run layout(), which rebuilds placed_ and the content size; draw()
 * then transforms the stored corners and sends them off in one batch per font page. Without a font
 * the label has size zero and draws nothing.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/base/Utf8.h"

namespace ember {

Label::Label() { anchor_ = {0.5f, 0.5f}; }

std::shared_ptr<Label> Label::createWithBMFont(const std::string& text, const std::string& fontFile, float width,
                                               TextAlignment alignment) {
    auto l = std::make_shared<Label>();
    if (!l->initWithBMFont(text, fontFile, width, alignment)) return nullptr;
    return l;
}

bool Label::initWithBMFont(const std::string& text, const std::string& fontFile, float width,
                           TextAlignment alignment) {
    if (!Node::init()) return false;
    fontFile_ = fontFile;
    font_ = FontCache::shared().font(fontFile);  // a missing font logs once and leaves size 0
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextAlignment a) {
    if (setIfChanged(alignment_, a)) layout();
}

void Label::setWidth(float width) {
    if (setIfChanged(width_, width)) layout();
}


// Works in two passes because a line's alignment shift needs that line's final width and the block
// width, and neither is known until all glyphs have been advanced.
void Label::layout() {
    changed();  // new glyphs, even where the block keeps its size
    placed_.clear();
    if (!font_) {
        setContentSize({0, 0});
        return;
    }
    const BitmapFont& f = *font_;
    std::vector<uint32_t> cps = decodeUtf8(text_);

    // Pass 1: pen positions in a line, line widths.
    struct Pending {
        const Glyph* g;
        float penX;
        int line;
    };
    std::vector<Pending> pending;
    pending.reserve(cps.size());
    // Starts with one line, so empty text still gets the height of one line and max_element below
    // has an element to return.
    std::vector<float> lineWidths{0};
    float pen = 0;
    uint32_t prev = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lineWidths.back() = pen;
            lineWidths.push_back(0);
            pen = 0;
            prev = 0;
            continue;
        }
        const Glyph* g = f.glyph(cp);
        // Skipped without touching prev, so the characters on either side of a missing one are
        // kerned against each other.
        if (!g) continue;  // the font lacks it
        // Kerning moves this glyph and the rest of its line: after an advance of 10, a kerning of
        // -1 starts the second glyph at 9.
        if (prev) pen += static_cast<float>(f.kerning(prev, cp));
        pending.push_back({g, pen, static_cast<int>(lineWidths.size()) - 1});
        pen += static_cast<float>(g->xadvance);
        prev = cp;
    }
    lineWidths.back() = pen;

    float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // A set width positions lines but does not wrap them: with width 100, a centred line of 120
    // gets a shift of -10 and sticks out equally on both sides.
    float blockWidth = width_ > 0 ? width_ : widest;
    float lineHeight = static_cast<float>(f.lineHeight);
    float height = lineHeight * static_cast<float>(lineWidths.size());
    setContentSize({blockWidth, height});

    // Pass 2: quads in node space (y up; line 0 at the top).
    float alignFactor = alignment_ == TextAlignment::Left ? 0.f : alignment_ == TextAlignment::Center ? 0.5f : 1.f;
    for (auto& p : pending) {
        const Glyph& g = *p.g;
        if (g.width <= 0 || g.height <= 0) continue;
        float shift = (blockWidth - lineWidths[static_cast<size_t>(p.line)]) * alignFactor;
        float top = height - lineHeight * static_cast<float>(p.line) - static_cast<float>(g.yoffset);
        Placed q;
        q.x0 = shift + p.penX + static_cast<float>(g.xoffset);
        q.x1 = q.x0 + static_cast<float>(g.width);
        q.y1 = top;
        q.y0 = top - static_cast<float>(g.height);
        q.page = g.page;
        const Texture* tex = (g.page >= 0 && static_cast<size_t>(g.page) < f.pages.size()) ? f.pages[static_cast<size_t>(g.page)].get() : nullptr;
        // The font's declared scale stands in when the page has no usable texture size, and the
        // lower bound of 1 keeps the divisor from being zero.
        float tw = tex && tex->width > 0 ? static_cast<float>(tex->width) : static_cast<float>(std::max(1, f.scaleW));
        float th = tex && tex->height > 0 ? static_cast<float>(tex->height) : static_cast<float>(std::max(1, f.scaleH));
        // In float: a damaged font's corner (x + width) need not fit an int.
        q.u0 = static_cast<float>(g.x) / tw;
        q.u1 = (static_cast<float>(g.x) + static_cast<float>(g.width)) / tw;
        q.v0 = static_cast<float>(g.y) / th;
        q.v1 = (static_cast<float>(g.y) + static_cast<float>(g.height)) / th;
        placed_.push_back(q);
    }
    // Draw page by page so each page is one run of quads.
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) { return a.page < b.page; });
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (!font_ || placed_.empty()) return;
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    size_t i = 0;
    while (i < placed_.size()) {
        int page = placed_[i].page;
        scratch_.clear();
        // Takes one run of equal pages, with i carrying on from the run before. This relies on the
        // sort in layout(): unsorted quads would need several draw calls for one page.
        for (; i < placed_.size() && placed_[i].page == page; ++i) {
            const Placed& p = placed_[i];
            auto v = [&](float x, float y, float u, float vv) {
                Vec2 w = world.apply({x, y});
                return Vertex{w.x, w.y, u, vv, c};
            };
            // v grows downwards in the image while y grows upwards in node space, so the lower
            // corners take v1 and the upper ones v0.
            scratch_.push_back(Quad{v(p.x0, p.y0, p.u0, p.v1), v(p.x1, p.y0, p.u1, p.v1), v(p.x0, p.y1, p.u0, p.v0),
                                    v(p.x1, p.y1, p.u1, p.v0)});
        }
        const Texture* tex = (page >= 0 && static_cast<size_t>(page) < font_->pages.size()) ? font_->pages[static_cast<size_t>(page)].get() : nullptr;
        if (tex) renderer.drawQuads(tex, scratch_.data(), scratch_.size(), Blend::Alpha);
    }
}

}  // namespace ember
