// Open/flag mode, flags on panels, the flag animation, the hint's flag and the mine counter.
#include <cstdio>

#include "engine/scene/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "screens/GScene.h"
#include "rules/HintChoice.h"
#include "rules/Modes.h"

// Switches between opening and flagging, and keeps the flag sprites and the mine counter in step
// with the board. Changes go to m_play first and are then shown: setFlag draws what a tap has
// already decided, while setFlagPresent picks a hidden mine itself and draws only if the model
// accepts the flag. Flags are added as tagged overlays, which is how later calls find them to
// remove or animate them.
void GScene::FlagCallback(ember::Node* sender) {
    if (!isTouchEnabled()) return;
    playSe("panel.mp3");
    auto* toggle = dynamic_cast<ember::MenuItemToggle*>(sender);
    // Without a toggle as sender the state is derived so that the mode flips: flag mode on gives
    // 1, and the test below then turns it off.
    const unsigned state = toggle ? toggle->getSelectedIndex() : (m_play.flagMode() ? 1u : 0u);
    setFlagMode(state == 0);
}

void GScene::setFlagMode(bool flagMode) {
    m_play.setFlagMode(flagMode);
    mirrorStage();
}

void GScene::setFlag(int index, bool flagged) {
    if (!flagged) {
        // If no overlay is found, nothing is removed and no sound plays, but the counter is still
        // refreshed.
        if (ember::Sprite* flag = overlayOf(index)) {
            playSe("flag.mp3");
            flag->removeFromParent(true);
        }
    } else {
        playSe("flag.mp3");
        addOverlay(makeSprite(m_zoomedOut ? "flag_red_s.png" : "flag_red.png"), index, true);
    }
    showBombLabel();
}

void GScene::setAnimeFlag(ember::Sprite* panel) {
    const int i = indexOfPanel(panel);
    if (i < 0 || m_play.board().isOpened(i) || !m_play.board().isFlagged(i)) return;
    ember::Sprite* flag = overlayOf(i);
    if (!flag) return;
    ember::Animation animation;
    animation.delayPerFrame = 0.1f;
    // Eight frames of 0.1 s make the animation last 0.8 s.
    for (int frame = 1; frame <= 8; ++frame) {
        char name[40];
        std::snprintf(name, sizeof name, m_zoomedOut ? "flag_red_move%d_s.png" : "flag_red_move%d.png", frame);
        animation.frames.emplace_back(name);
    }
    flag->runAction(ember::Animate::create(std::move(animation)));
}

bool GScene::chkFlag() const { return m_play.flagUsed(); }

// True while at least one mine has no flag; HintCallback and HintEXE ask this before offering a
// video.
bool GScene::chkFlagPresent() const { return m_play.board().hasUnflaggedMine(); }

void GScene::setFlagPresent() {
    // Visible-first while a large board is shown at normal size, except on EASY's short boards.
    const bool visibleFirst =
        !m_zoomedOut && m_scrollView && !modes::showsWholeBoard(sharedGameManager()->m_mode, m_rows);
    const ember::Vec2 offset = m_scrollView ? m_scrollView->getContentOffset() : ember::Vec2{};
    std::vector<board::HintCandidate> candidates;
    for (int i : m_play.board().unflaggedMines()) {
        const ember::Vec2 p = m_panels[static_cast<size_t>(i)]->getPosition();
        // The offset moves the container, so the visible range is its negative: with offset.x at
        // -300, a panel shows when its x lies between 300 and kViewportWidth + 300. Only the
        // panel's position is tested, not its edges.
        const bool visible = p.x > -offset.x && p.x < kViewportWidth - offset.x && p.y > -offset.y &&
                             p.y < kViewportHeight - offset.y;
        candidates.push_back({i, visible});
    }
    const int chosen = board::chooseHintPanel(candidates, visibleFirst, ember::randomU32);
    // A negative choice means there was no candidate. Flagging in the model comes before drawing,
    // so a refused hint leaves the screen unchanged.
    if (chosen < 0 || !m_play.flagHint(chosen)) return;
    mirrorStage();
    auto flag = makeSprite(m_zoomedOut ? "flag_red_s.png" : "flag_red.png");
    addOverlay(flag, chosen, true);
    showBombLabel();
    flag->runAction(ember::Blink::create(5.f, 4));
}

// The first call builds the bar's icons and the counter; later calls find the counter by its tag
// and change only its text. Seven mines left reads "07".
void GScene::showBombLabel() {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", m_play.board().minesLeft());
    if (auto label = getChildByTagAs<ember::Label>(kTagMineCounter)) {
        label->setString(text);
        return;
    }
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float vw = m_visibleSize.width, vh = m_visibleSize.height;
    auto slideIn = [&](const std::shared_ptr<ember::Node>& node, float x, int tag) {
        // Starts 200 units above the visible top and slides to 200 below it.
        node->setPosition(x, oy + vh + 200);
        addChild(node, 1, tag);
        node->runAction(ember::MoveTo::create(0.3f, {x, oy + vh - 200}));
    };
    slideIn(ember::Sprite::create("icon_bomb.png"), ox + vw - 260, kTagBarIcon);
    auto timerIcon = ember::Sprite::create("icon_timer.png");
    timerIcon->setAnchorPoint({0.f, 0.5f});
    slideIn(timerIcon, ox + 70, kTagBarIcon);
    auto counter = ember::Label::createWithBMFont(text, kFont);
    counter->setAnchorPoint({1.f, 0.5f});
    counter->setColor({233, 63, 51});
    slideIn(counter, ox + vw - 110, kTagMineCounter);
}
