// The tap action on a panel, opening panels with their overlays, the flood fill and the win test.
#include <algorithm>
#include <cstdio>

#include "engine/scene/Actions.h"
#include "game/GScene.h"
#include "game/rules/FloodFill.h"
#include "game/rules/MinePlacement.h"

// In open mode an unmarked panel is opened and a marked one only plays setAnimeFlag. The win test
// runs after every tap with a valid index, whichever mode is on.
void GScene::tapPanel(ember::Sprite* panel, int index) {
    if (!panel || index < 0 || static_cast<size_t>(index) >= m_panels.size()) return;
    const board::Grid g = grid();
    // True when the panel carries no mark, the reverse of what the name suggests.
    const bool unmarked = isFlagOrHatena(panel);
    if (m_openMode && unmarked) {
        m_openTaps += 1;
        // openPanel counts m_chain up, so the run since the previous opening tap is folded into
        // the maximum before it restarts at zero.
        m_maxChain = std::max(m_maxChain, m_chain);
        m_chain = 0;
        // Mines are laid only on tap number m_bombSetTap, around the tapped panel's column and
        // row. This has to come before the isBomb test, which would otherwise judge the panel by
        // the board without them.
        if (m_openTaps == m_bombSetTap) {
            m_started = true;
            setPlayCount();
            placeMines(g.colOf(index), g.rowOf(index));
        }
        if (isBomb(panel)) {
            makeGameOver(panel);
        } else if (panel->getTag() != kPanelOpened) {
            playSe("kezuru.mp3");
            // Retagged before the flood, whose callback refuses panels that are not closed, so
            // this one cannot be opened and counted twice.
            panel->setTag(kPanelOpened);
            openPanel(panel);
            if (m_panelNumber[static_cast<size_t>(index)] == 0) openPanelAuto(panel);
        }
    } else if (m_openMode) {
        setAnimeFlag(panel);
    }
    if (m_flagMode) setFlag(panel);
    if (isStageClear()) makeClear();
}

std::shared_ptr<ember::Sprite> GScene::openPanel(ember::Sprite* panel) {
    const int index = indexOfPanel(panel);
    auto face = makeSprite(m_zoomedOut ? "front_panel_s.png" : "front_panel.png");
    if (index < 0) return face;
    face->setPosition(panel->getPosition());
    m_chain += 1;
    face->setScale(0.2f);
    face->setOpacity(64);
    const int n = m_panelNumber[static_cast<size_t>(index)];
    if (n >= 1 && n <= 8) {
        char name[16];
        std::snprintf(name, sizeof name, m_zoomedOut ? "%d_s.png" : "%d.png", n);
        auto number = makeSprite(name);
        number->setScale(0.1f);
        addOverlay(number, index, false);
        number->runAction(ember::Spawn::create(
            {ember::ScaleBy::create(0.1f, 10.f), ember::FadeTo::create(0.1f, 255)}));
    } else {
        addOverlay(face, index, false);
        face->runAction(ember::Spawn::create(
            {ember::ScaleBy::create(0.1f, 5.f), ember::FadeTo::create(0.1f, 255)}));
    }
    return face;
}

void GScene::openPanelAuto(ember::Sprite* panel) {
    const int start = indexOfPanel(panel);
    if (start < 0) return;
    const board::Grid g = grid();
    // Marked or already opened panels are refused and left untouched. A newly opened one answers
    // whether it has no mine around it, which decides if the fill goes on past it.
    board::floodFill(g, start, [&](int q) {
        ember::Sprite* next = m_panels[static_cast<size_t>(q)].get();
        if (next->getTag() != kPanelClosed || m_panelMark[static_cast<size_t>(q)] != 0) return false;
        next->setTag(kPanelOpened);
        openPanel(next);
        return board::countMinesAround(m_bombTable, g, q) == 0;
    });
}

// A single panel still tagged kPanelClosed blocks the win; marks are not consulted.
bool GScene::isStageClear() const {
    return std::none_of(m_panels.begin(), m_panels.end(),
                        [](const auto& p) { return p->getTag() == kPanelClosed; });
}

// Answers true for a mark of 0, and also for a sprite that is not on the board.
bool GScene::isFlagOrHatena(const ember::Sprite* panel) const {
    const int i = indexOfPanel(panel);
    return i < 0 || m_panelMark[static_cast<size_t>(i)] == 0;
}
