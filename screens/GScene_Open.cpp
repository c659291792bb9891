// The tap action on a panel: the board decides, the screen mirrors its answer (opened panels
// with their overlays, the flag, the mine, the clear).
#include <algorithm>
#include <cstdio>

#include "engine/scene/Actions.h"
#include "screens/GScene.h"

// Passes taps, alternate taps and chords to m_play and shows the answer. Each input method ends in
// mirrorTap, which turns one TapResult into tags, overlays, sounds, and the clear or game over.
// Nothing here changes the board afterwards, so the drawing code may read its final state.
void GScene::tapPanel(ember::Sprite* panel, int index) {
    if (!panel || index < 0 || static_cast<size_t>(index) >= m_panels.size()) return;
    mirrorTap(m_play.tap(index));
}

void GScene::altTapPanel(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_panels.size()) return;
    mirrorTap(m_play.altTap(index));
}

void GScene::chordPanel(int index) {
    // Limited to opened panels because an alternate tap on a closed one would change its flag.
    if (m_play.board().contains(index) && m_play.board().isOpened(index)) altTapPanel(index);
}

void GScene::mirrorTap(const board::TapResult& result) {
    // The model has already written the move (or the end's records): what follows only shows it.
    mirrorStage();
    // Mine tags go first, so that the panels opened by the same tap end up tagged as opened.
    if (result.minesPlaced) settleMines();
    if (!result.opened.empty()) {
        playSe("kezuru.mp3");
        openPanelAuto(result.opened);
    }
    // A negative mineHit means no mine was hit.
    if (result.mineHit >= 0) makeGameOver(m_panels[static_cast<size_t>(result.mineHit)].get());
    if (result.nudged) setAnimeFlag(m_panels[static_cast<size_t>(result.panel)].get());
    if (result.flagged || result.unflagged) setFlag(result.panel, result.flagged);
    if (result.cleared) makeClear();
}

// Draws the number for 1 to 8, otherwise the blank face. The face is returned in either case, and
// makeGameOver hangs the mine picture on it.
std::shared_ptr<ember::Sprite> GScene::openPanel(ember::Sprite* panel) {
    const int index = indexOfPanel(panel);
    auto face = makeSprite(m_zoomedOut ? "front_panel_s.png" : "front_panel.png");
    if (index < 0) return face;
    face->setPosition(panel->getPosition());
    face->setScale(0.2f);
    face->setOpacity(64);
    const int n = m_play.board().number(index);
    if (n >= 1 && n <= 8) {
        char name[16];
        std::snprintf(name, sizeof name, m_zoomedOut ? "%d_s.png" : "%d.png", n);
        auto number = makeSprite(name);
        number->setScale(0.1f);
        addOverlay(number, index, false);
        // Scaling is relative: 0.1 times 10 brings the number to full size, as 0.2 times 5 does
        // for the face.
        number->runAction(ember::Spawn::create(
            {ember::ScaleBy::create(0.1f, 10.f), ember::FadeTo::create(0.1f, 255)}));
    } else {
        addOverlay(face, index, false);
        face->runAction(ember::Spawn::create(
            {ember::ScaleBy::create(0.1f, 5.f), ember::FadeTo::create(0.1f, 255)}));
    }
    return face;
}

// Expects valid board indices, as no range check is made.
void GScene::openPanelAuto(const std::vector<int>& opened) {
    for (int q : opened) {
        ember::Sprite* next = m_panels[static_cast<size_t>(q)].get();
        next->setTag(kPanelOpened);
        openPanel(next);
    }
}

bool GScene::isStageClear() const { return m_play.board().cleared(); }

bool GScene::isFlagOrHatena(const ember::Sprite* panel) const {
    const int i = indexOfPanel(panel);
    // Gives true for a panel without a flag, and also for one that is not on the board.
    return i < 0 || !m_play.board().isFlagged(i);
}
