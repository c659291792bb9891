// A textured quad. Its content size is its texture rectangle (the whole image by default:
// one image pixel is one design unit). A sprite without a texture draws its rectangle in its
// colour (plain rectangle nodes). A missing image logs one line and gives a sprite of size 0.
#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace ember {

class Sprite : public Node {
public:
    // Loads through the texture cache.
    static std::shared_ptr<Sprite> create(const std::string& fileName);
    // No texture, size 0: give it a rectangle with setTextureRect.
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
    Sprite();
    bool init() override;
    bool initWithFile(const std::string& fileName);
    const char* kindName() const override { return "Sprite"; }

    // Shows another texture; the rectangle becomes the whole new texture when `wholeRect`.
    void setTexture(TexturePtr texture, bool wholeRect = false);
    const TexturePtr& getTexture() const { return texture_; }
    // Part of the texture to show (pixels, origin top-left of the image); sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // Another image by name with its whole size (through the texture cache). A missing image
    // leaves the sprite with no texture and size 0 but remembers the name.
    void setImage(const std::string& fileName);
    // The file name as the game gave it (empty for a sprite made without an image).
    const std::string& imageName() const { return imageName_; }

    void setBlend(Blend b) {
        if (setIfChanged(blend_, b)) changed();
    }

    void draw(Renderer& renderer, const Affine& world) override;
    bool drawSize(Size& size) const override {
        size = rect_.size;
        return true;
    }
    // The quad this sprite would submit under a world transform (tests, batching backends).
    Quad makeQuad(const Affine& world) const;

private:
    TexturePtr texture_;
    Rect rect_;
    std::string imageName_;
    Blend blend_ = Blend::Alpha;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace ember
