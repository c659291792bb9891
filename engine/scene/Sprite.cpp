#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace ember {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

bool Sprite::init() { return Node::init(); }

std::shared_ptr<Sprite> Sprite::create() { return makeNode<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = std::make_shared<Sprite>();
    if (!s->initWithFile(fileName)) return nullptr;
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto s = create();
    if (s) s->setTexture(std::move(texture), true);
    return s;
}

bool Sprite::initWithFile(const std::string& fileName) {
    if (!init()) return false;
    setImage(fileName);  // a missing image still makes a (size 0) sprite
    return true;
}

void Sprite::setTexture(TexturePtr texture, bool wholeRect) {
    if (texture != texture_) changed();
    texture_ = std::move(texture);
    if (texture_) imageName_ = texture_->name;
    if (wholeRect) {
        setTextureRect(texture_ ? Rect(0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height))
                                : Rect());
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect.origin == rect_.origin && rect.size == rect_.size)) changed();
    if (!(rect.size == rect_.size)) boundsChanged();
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setImage(const std::string& fileName) {
    setTexture(TextureCache::shared().addImage(fileName), true);
    if (fileName != imageName_) changed();  // a missing image draws nothing where one was
    imageName_ = fileName;
}

Quad Sprite::makeQuad(const Affine& world) const {
    float w = rect_.size.width, h = rect_.size.height;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture_ && texture_->width > 0 && texture_->height > 0) {
        float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
        u0 = rect_.origin.x / tw;
        u1 = (rect_.origin.x + w) / tw;
        v0 = rect_.origin.y / th;  // v = 0 at the image's top row
        v1 = (rect_.origin.y + h) / th;
    }
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = world.apply({x, y});
        return Vertex{p.x, p.y, u, v, c};
    };
    // Node space has y up: the bottom edge shows the image's last row (v1).
    return Quad{vert(0, 0, u0, v1), vert(w, 0, u1, v1), vert(0, h, u0, v0), vert(w, h, u1, v0)};
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // A sprite whose image is missing draws nothing; one made without an image is a plain
    // rectangle in its colour.
    if (!texture_ && !imageName_.empty()) return;
    Quad q = makeQuad(world);
    if (const Rect* visible = visibleRect()) {
        // Clipped away whole (a panel scrolled out of the board's view): nothing to submit.
        float x0 = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), x1 = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        float y0 = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), y1 = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        if (x1 <= visible->minX() || x0 >= visible->maxX() || y1 <= visible->minY() || y0 >= visible->maxY())
            return;
    }
    renderer.drawQuads(texture_.get(), &q, 1, blend_);
}

}  // namespace ember
