// A text label drawn with a bitmap font: UTF-8 text, '\n' line breaks, left/centre/right
// alignment inside the text block. Content size: width = the widest line (sum of advances and
// kerning) or the block width when one is set; height = line height x number of lines.
// A missing font logs one line and gives a label of size 0.
#pragma once
#include <string>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ember {

enum class TextAlignment { Left, Center, Right };

class Label : public Node {
public:
    // width 0: the block is as wide as the widest line.
    static std::shared_ptr<Label> createWithBMFont(const std::string& text, const std::string& fontFile,
                                                   float width = 0,
                                                   TextAlignment alignment = TextAlignment::Left);
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontFile) {
        return createWithBMFont(text, fontFile);
    }
    Label();
    bool initWithBMFont(const std::string& text, const std::string& fontFile, float width,
                        TextAlignment alignment);
    const char* kindName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontFile_; }
    void setAlignment(TextAlignment a);
    void setWidth(float width);
    float getWidth() const { return width_; }
    bool hasFont() const { return font_ != nullptr; }

    void draw(Renderer& renderer, const Affine& world) override;

private:
    struct Placed {
        float x0, y0, x1, y1;  // node space
        float u0, v0, u1, v1;
        int page;
    };
    void layout();

    std::string text_;
    std::string fontFile_;
    BitmapFontPtr font_;
    float width_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<Placed> placed_;
    std::vector<Quad> scratch_;  // reused every draw
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace ember
