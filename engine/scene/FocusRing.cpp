#include "engine/scene/FocusRing.h"

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"

namespace ember {

namespace {
// The rings on the running scene; the scene graph belongs to the GL thread, and so does this.
// It lives for the process: nodes still alive at exit unregister after static destructors ran.
std::vector<FocusRing*>& runningRings() {
    static auto* rings = new std::vector<FocusRing*>();
    return *rings;
}
}  // namespace

std::shared_ptr<FocusRing> FocusRing::create() {
    auto ring = makeNode<FocusRing>();
    if (ring) ring->setVisible(false);
    return ring;
}

FocusRing::~FocusRing() { std::erase(runningRings(), this); }

void FocusRing::surround(Vec2 centre, Size size) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    setPosition(centre);
    setVisible(true);
}

void FocusRing::onEnter() {
    Node::onEnter();
    runningRings().push_back(this);
}

void FocusRing::onExit() {
    std::erase(runningRings(), this);
    Node::onExit();
}

void FocusRing::hideAll() {
    for (FocusRing* ring : std::vector<FocusRing*>(runningRings())) ring->hide();
}

bool FocusRing::drawSize(Size& size) const {
    size = getContentSize();
    return true;
}

void FocusRing::draw(Renderer& renderer, const Affine& world) {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || displayedOpacity_ == 0) return;
    const float t = std::min({kThickness, s.width / 2, s.height / 2});
    const Color4B c{kColor.r, kColor.g, kColor.b, displayedOpacity_};
    auto quad = [&](float x0, float y0, float x1, float y1) {
        auto v = [&](float x, float y) {
            const Vec2 p = world.apply({x, y});
            return Vertex{p.x, p.y, 0, 0, c};
        };
        return Quad{v(x0, y0), v(x1, y0), v(x0, y1), v(x1, y1)};
    };
    // Four bars along the edges, inside the rectangle.
    const Quad bars[4] = {quad(0, 0, s.width, t), quad(0, s.height - t, s.width, s.height), quad(0, t, t, s.height - t),
                          quad(s.width - t, t, s.width, s.height - t)};
    renderer.drawQuads(nullptr, bars, 4, Blend::Alpha);
}

}  // namespace ember
