// The process-wide game manager: what the screens hand each other (the mode, the record page,
// which popup is open and what the result popup shows, the end state of the stage left behind)
// and the per-mode statistics, points and title, always read on the manager's current mode.
//
// The play screen (GScene) derives from it, so GScene::sharedGameManager() and the statistics
// accessors read as GScene's; every other screen includes only this header.
#pragma once
#include <cstdint>
#include <string>

namespace ember {
class Node;
}  // namespace ember

class GameManager {
public:
    // Kinds of result popup (m_popupKind).
    enum PopupKind : uint8_t {
        kPopupAchievement = 0,  // an achievement, or the points summary
        kPopupTitle = 1,        // a title gained
    };
    // m_popupPoint of the points summary, which no achievement's points can be.
    static constexpr int kPointsSummaryMark = 999999;

    virtual ~GameManager() = default;

    // The manager: made on first use (a play screen made with the plain constructor, no init),
    // never shown, never freed.
    static GameManager* sharedGameManager();

    // ---- per-mode statistics, always on the manager's current m_mode -----------------------
    static int getPlayCount();
    static void setPlayCount();
    static int getClearCount();
    static void setClearCount();
    static int getBestTime();
    static void setBestTime(int seconds);
    static int getVictoryCount();
    static int getDefeatCount();
    static int getVictorySave();
    static void setVictorySave(int value);
    static int getDefeatSave();
    static void setDefeatSave(int value);
    static void setVictoryDefeatCount(int result);  // stats::kResultClear, anything else a defeat
    static int getStage();
    static void setStage(int stage);
    // ---- points and title --------------------------------------------------------------------
    static int getPoint();
    static void setPoint(int points);
    static int getTitleNo();
    static void setTitleNo(int titleNo);

    // Back to the title from the pause popup; reads and writes only the game manager.
    static void AndroidTopCallback();
    // After a return to the foreground, for the top layer of the running scene: when it is the
    // play screen (exactly, not a subclass), its reDispRectangle().
    static void reDispRectangleOn(ember::Node* top);
    // Before the application goes to the background, for the top layer of the running scene:
    // when it is the play screen, the stage in play is written as it stands.
    static void keepStageOn(ember::Node* top);

    // ==== fields (meaningful on sharedGameManager()) =============================================
    int m_mode = 0;                 // 1 EASY, 2 NORMAL, 3 HARD, 4 CRAZY (others read as CRAZY)
    uint8_t m_recordPage = 0;       // page of the record screen
    bool m_paused = false;          // pause popup open
    bool m_hintOpen = false;        // hint popup open
    int m_hintKind = 0;             // which hint popup (popuptext::HintKind)
    bool m_popupClosed = false;     // result-popup hand-off
    // Popups opened since the start; a touch that saw another number when it began was already
    // down when a popup opened.
    unsigned m_popupsOpened = 0;
    uint8_t m_popupKind = kPopupAchievement;
    std::string m_popupText;
    int m_popupPoint = 0;           // kPointsSummaryMark marks the points summary
    int m_popupTotal = 0;
    // On a play screen, copies of its stage model's answers; on the manager, the copies the
    // pause popup and the title read.
    bool m_gameOver = false, m_cleared = false;
    bool m_started = false;         // the board's first open tap happened
    bool m_smallBoard = false;      // cols <= 9 and rows <= 9: laid straight on the screen
};
