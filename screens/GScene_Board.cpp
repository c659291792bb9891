// Board set-up: laying the panels out, the board's shuffle, the mines' tags once the first open
// tap placed them, and the panel index of a sprite.
#include "engine/render/TextureCache.h"
#include "screens/GScene.h"
#include "rules/Layout.h"
#include "rules/MinePlacement.h"

// Builds the grid of closed panel sprites and translates between a sprite, its board index and the
// overlay drawn on it. The board inside m_play decides what is mined, flagged or opened; sprites
// and tags only follow it. Slot i of m_panels must stand for board index i, because the lookups
// use one number for both. Panels have to be laid out before mines are tagged, overlays added or a
// resumed board shown.
void GScene::layOutPanels(bool /*large*/) {
    const board::Grid g = grid();
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < m_cols; ++col) {
            const int i = g.index(col, row);
            auto panel = makeSprite("back_panel.png");
            panel->setTag(kPanelClosed);
            const ember::Size size = panel->getContentSize();
            m_panelSize = size;
            const board::Point p = board::panelPosition(g, col, row, size.width, size.height);
            panel->setPosition(p.x, p.y);
            panel->setIndexInOwner(i);
            m_panels.push_back(std::move(panel));
        }
    }
}

void GScene::initPanels() { layOutPanels(false); }

void GScene::makePanels() {
    if (m_smallBoard)
        for (const auto& panel : m_panels) addChild(panel, 2);
    showBombLabel();
}

// Runs once the mines are placed, and before openPanelAuto, whose kPanelOpened tag has to be the
// last one written.
void GScene::settleMines() {
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_play.board().isMine(static_cast<int>(i))) m_panels[i]->setTag(kPanelMine);
}

bool GScene::isBomb(const ember::Sprite* panel) const {
    const int i = indexOfPanel(panel);
    return i >= 0 && m_play.board().isMine(i);
}

int GScene::searchBomb(const ember::Sprite* panel) const {
    const int i = indexOfPanel(panel);
    // An unknown panel also gives 0, so the result alone cannot tell it from a panel with no mines
    // around.
    return i < 0 ? 0 : board::countMinesAround(m_play.board().table(), grid(), i);
}

void GScene::replaceImage(ember::Sprite* sprite, const std::string& fileName) {
    if (!sprite) return;
    sprite->setImage(fileName);
    if (sprite->getContentSize().width <= 0 || sprite->getContentSize().height <= 0)
        sprite->setContentSize({kPanelPitch, kPanelPitch});
}

int GScene::indexOfPanel(const ember::Sprite* panel) const {
    if (!panel) return -1;
    const int kept = panel->getIndexInOwner();
    // The index kept in the sprite is accepted only if that slot really holds this sprite;
    // otherwise the slower scan decides.
    if (kept >= 0 && static_cast<size_t>(kept) < m_panels.size() &&
        m_panels[static_cast<size_t>(kept)].get() == panel)
        return kept;
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i].get() == panel) return static_cast<int>(i);
    return -1;
}

// Does no range check: the caller must pass an index that has a panel.
ember::Vec2 GScene::panelPosition(int index) const {
    return m_panels[static_cast<size_t>(index)]->getPosition();
}

ember::Node* GScene::overlayParent() const {
    return m_smallBoard ? const_cast<GScene*>(this) : m_container.get();
}

ember::Sprite* GScene::overlayOf(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_taggedOverlays.size()) return nullptr;
    ember::Sprite* overlay = m_taggedOverlays[static_cast<size_t>(index)].lock().get();
    // Still on the board under its tag (it may have been removed and kept alive elsewhere).
    if (!overlay || overlay->getParent() != overlayParent() || overlay->getTag() != kOverlayTagBase + index)
        return nullptr;
    return overlay;
}

void GScene::addOverlay(const std::shared_ptr<ember::Sprite>& overlay, int index, bool tagged) {
    overlay->setPosition(panelPosition(index));
    // The first overlay still on the board keeps the slot, so a later one on the same panel does
    // not replace it. Untagged overlays of a small board are not recorded, and overlayOf cannot
    // find them.
    if ((tagged || !m_smallBoard) && !overlayOf(index))
        m_taggedOverlays[static_cast<size_t>(index)] = overlay;
    if (m_smallBoard) {
        if (tagged)
            addChild(overlay, 2, kOverlayTagBase + index);
        else
            addChild(overlay, 2);
    } else {
        m_container->addChild(overlay, 3, kOverlayTagBase + index);
    }
}

void GScene::showResumedBoard() {
    const board::Board& b = m_play.board();
    if (b.started()) settleMines();
    std::vector<int> opened;
    for (int i = 0; i < b.size(); ++i)
        if (b.isOpened(i)) opened.push_back(i);
    // Calls openPanelAuto directly rather than through mirrorTap, so restoring plays no opening
    // sound.
    openPanelAuto(opened);
    for (int i = 0; i < b.size(); ++i)
        if (b.isFlagged(i)) addOverlay(makeSprite("flag_red.png"), i, true);
    showBombLabel();
    // State 0 of the toggle is flag mode, the same reading FlagCallback uses.
    if (m_flagToggle) m_flagToggle->setSelectedIndex(m_play.flagMode() ? 0 : 1);
    if (b.started()) showPlayTimeLabel();
}
