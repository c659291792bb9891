// The placeholder advertisements: plain, labelled boxes over the game, built when the first ad
// shows (their font is not loaded on the way to the first picture, nor held by screens without
// ads) and shown or hidden on each draw from the desktop host's ad state. Only frames that draw
// visit it, so the host asks for a frame whenever that state changes what is on screen.
#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "hosts/mine/hostcalls/DesktopHost.h"
#include "rules/DesignSize.h"

namespace minehost {

namespace {

constexpr float kW = design::kWidth, kH = design::kHeight;
constexpr const char* kFont = "mine_game.fnt";

class AdOverlay final : public ember::Node {
public:
    bool init() override {
        if (!Node::init()) return false;
        setContentSize(ember::Size(kW, kH));
        return true;
    }

    void visit(ember::Renderer& renderer, const ember::Affine& parent) override {
        AdState s = DesktopHost::shared().adState();
        bool show = DesktopHost::shared().config().showAds;
        const bool anyShown = show && (s.banner || s.rectangle || s.interstitial || s.wall || s.video);
        if (!built_ && anyShown) build();
        if (built_) {
            banner_->setVisible(show && s.banner);
            rectangle_->setVisible(show && s.rectangle);
            interstitial_->setVisible(show && s.interstitial);
            wall_->setVisible(show && s.wall);
            video_->setVisible(show && s.video);
            int secondsLeft = static_cast<int>(s.videoLeft + 0.999f);
            if (countdown_ && secondsLeft != shownSeconds_) {  // text changes once a second, not per frame
                shownSeconds_ = secondsLeft;
                char text[16];
                std::snprintf(text, sizeof text, "%d", secondsLeft);
                countdown_->setString(text);
            }
        }
        Node::visit(renderer, parent);
    }

private:
    void build() {
        built_ = true;
        const float bh = DesktopHost::kBannerHeight;
        banner_ = box(ember::Color4B(40, 90, 200, 230), ember::Rect(0, 0, kW, bh), "AD BANNER");
        rectangle_ = box(ember::Color4B(40, 150, 90, 230), ember::Rect(105, 469, 600, 500), "AD RECTANGLE");
        interstitial_ = box(ember::Color4B(200, 120, 30, 245), ember::Rect(0, 0, kW, kH), "AD INTERSTITIAL\nTAP TO CLOSE");
        wall_ = box(ember::Color4B(120, 60, 160, 245), ember::Rect(0, 0, kW, kH), "AD WALL\nRECOMMENDED APPS");
        ember::Rect c = DesktopHost::wallCloseBox();
        box(ember::Color4B(90, 90, 90, 255), c, "X", wall_)->setVisible(true);
        video_ = box(ember::Color4B(0, 0, 0, 255), ember::Rect(0, 0, kW, kH), "REWARD VIDEO");
        countdown_ = ember::Label::createWithBMFont("5", kFont);
        if (countdown_) {
            countdown_->setAnchorPoint(ember::Vec2(0.5f, 0.5f));
            countdown_->setPosition(kW / 2, kH / 2 - 120);
            video_->addChild(countdown_);
        }
    }

    // A coloured box with a centred caption, added hidden to parent (this overlay by default).
    ember::Node* box(ember::Color4B color, ember::Rect r, const char* caption, ember::Node* parent = nullptr) {
        auto layer = ember::ColorLayer::create(color, r.size.width, r.size.height);
        layer->setPosition(r.origin);
        if (auto label = ember::Label::createWithBMFont(caption, kFont, 0, ember::TextAlignment::Center)) {
            label->setAnchorPoint(ember::Vec2(0.5f, 0.5f));
            label->setPosition(r.size.width / 2, r.size.height / 2);
            label->setColor(ember::Color3B(255, 255, 255));
            layer->addChild(label);
        }
        layer->setVisible(false);
        (parent ? parent : this)->addChild(layer);
        return layer.get();
    }

    ember::Node* banner_ = nullptr;
    ember::Node* rectangle_ = nullptr;
    ember::Node* interstitial_ = nullptr;
    ember::Node* wall_ = nullptr;
    ember::Node* video_ = nullptr;
    bool built_ = false;
    std::shared_ptr<ember::Label> countdown_;
    int shownSeconds_ = -1;
};

}  // namespace

ember::Node* hostOverlay() {
    static std::shared_ptr<AdOverlay> overlay = ember::makeNode<AdOverlay>();
    return overlay.get();
}

}  // namespace minehost
