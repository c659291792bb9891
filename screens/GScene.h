// The play screen (one board of one stage). The game manager that carries state between screens
// (GameManager.h) is its base, and a never-shown instance of it.
//
// Index of the files that implement GScene, one concern each:
//   GScene.cpp             construction, create/scene, the game manager instance, init, update,
//                          sound, clock
//   GScene_Board.cpp       board set-up: layout, shuffle, mine placement, numbers, replaceImage
//   GScene_Open.cpp        the tap action, opening panels, the flood fill, the win test
//   GScene_Flags.cpp       open/flag toggle, flags, the flag animation, the hint flag, mine counter
//   GScene_Touch.cpp       touch began/ended, the hit test, scroll tracking
//   GScene_Press.cpp       the pressed look of what a finger or a held mouse button acts on
//   GScene_Keys.cpp        keyboard play: the board cursor, the focus on the buttons
//   GScene_Zoom.cpp        scroll area, the whole-board overview and back, image swap
//   GScene_Buttons.cpp     the four bar buttons (zoom, open/flag, hint, pause)
//   GScene_Hint.cpp        the hint: consent poll, hint decision, the watched-video poll
//   GScene_Commands.cpp    pause, the ways back to the title and on to the next stage
//   GScene_Back.cpp        the back key once the stage has ended
//   GScene_End.cpp         stage clear and game over: banners, the mines uncovered, share
//   GScene_Result.cpp      the popups that follow the end of a stage and the result screen
//   GScene_ResultLabel.cpp the result screen's line: streak and time, or the losing streak
//   GScene_Fireworks.cpp   the clear fireworks of the effect table
//   GScene_Share.cpp       sharing a cleared stage: screenshot and post
//   StageStoreRecords.cpp  the stage's moves and its end written to the store
//   GameManager.cpp        per-mode statistics, points and title, read on the manager's mode
//
// Everything the stage's rules decide lives in the stage model m_play (rules/StagePlay.h: the
// board, the toggle, the clock, the chain, the end, the result popups); the screen keeps what it
// shows and how it is touched, and mirrors the model's answers. Each panel sprite's tag is the
// panel's state as the board last answered it: 1 closed, 2 opened, 3 mine (a mine keeps 3 until
// the stage ends); the dumps read the tags.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Magic.h"
#include "data/Performance.h"
#include "data/Stage.h"
#include "engine/base/Geometry.h"
#include "engine/scene/FocusChain.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "screens/BoardCursor.h"
#include "screens/GameManager.h"
#include "rules/Board.h"
#include "rules/Grid.h"
#include "rules/Layout.h"
#include "rules/MinePlacement.h"
#include "rules/SavedStage.h"
#include "rules/StagePlay.h"

namespace ember {
class ParticleSystem;
}  // namespace ember

class GScene : public ember::Layer, public ember::ScrollViewDelegate, public GameManager {
public:
    // Panel states, kept in each panel sprite's tag.
    static constexpr int kPanelClosed = static_cast<int>(board::PanelState::Closed);
    static constexpr int kPanelOpened = static_cast<int>(board::PanelState::Opened);
    static constexpr int kPanelMine = static_cast<int>(board::PanelState::Mine);
    static constexpr int kMineNumber = board::kMineNumber;  // the board's number of a mine
    // Overlay sprites (opened face, number, flag) of panel i carry this tag plus i.
    static constexpr int kOverlayTagBase = 10000;
    // Tags of nodes other screens and the host look up.
    static constexpr int kTagHeading = 0;
    static constexpr int kTagFlagToggle = 101;
    static constexpr int kTagZoomToggle = 103;
    static constexpr int kTagShareMenu = 104;
    static constexpr int kTagShareBalloon = 105;
    static constexpr int kTagButtonMenu = 106;
    static constexpr int kTagBarIcon = 150;
    static constexpr int kTagMineCounter = 151;
    static constexpr int kTagPlayTime = 153;
    // Geometry of a large board's scroll area, in design units.
    static constexpr float kPanelPitch = static_cast<float>(board::kPanelPitch);
    static constexpr float kBoardBottom = board::kBoardBottom;
    static constexpr float kViewportWidth = board::kViewportWidth;
    static constexpr float kViewportHeight = board::kViewportHeight;
    // The font of the heading, the clock and the mine counter.
    static constexpr const char* kFont = "mine_game.fnt";

    GScene();
    ~GScene() override;

    // The game manager (GameManager.h) as the play screen it is.
    static GScene* sharedGameManager();
    // A new play screen for the manager's mode and the mode's stored stage; null if init fails.
    static std::shared_ptr<GScene> create();
    // A new scene holding a new play screen.
    static std::shared_ptr<ember::Scene> scene();
    // A scene holding the play screen of a saved stage, as it was and paused (the pause popup
    // open, the clock stopped at the saved time); sets the manager's mode to the stage's.
    static std::shared_ptr<ember::Scene> resumedScene(const board::SavedStage& saved);

    // Wall-clock time in whole seconds since the epoch.
    static int gettimeofday_sec();
    // Plays a sound effect once when the sound switch is on.
    static void playSe(const char* file);

    // ---- engine overrides ---------------------------------------------------------------------
    bool init() override;
    void update(float dt) override;
    float nextUpdateIn() const override;
    bool onTouchBegan(ember::Touch& touch) override;
    void onTouchEnded(ember::Touch& touch) override;
    void onTouchMoved(ember::Touch& touch) override;
    void onTouchCancelled(ember::Touch& touch) override;
    // The back key: during play the pause button; on the ended board it moves on as a tap
    // there does, on the result screen it goes back to the title.
    void keyBackClicked() override;
    // Keyboard play: the board cursor, the bar buttons, the result screen (GScene_Keys.cpp).
    bool onKeyDown(ember::Key key) override;
    void scrollViewDidScroll(ember::ScrollView* view) override;
    void scrollViewDidZoom(ember::ScrollView* view) override;
    std::string className() const override { return "GScene"; }

    // ---- board set-up -------------------------------------------------------------------------
    void initPanels();
    void makePanels();
    bool isBomb(const ember::Sprite* panel) const;
    int searchBomb(const ember::Sprite* panel) const;
    static void replaceImage(ember::Sprite* sprite, const std::string& fileName);

    // ---- opening --------------------------------------------------------------------------------
    void tapPanel(ember::Sprite* panel, int index);
    // The toggle as the player set it: taps flag (true) or open.
    void setFlagMode(bool flagMode);
    // The alternate tap on a panel (a right click): a flag on a closed panel, the chord on an
    // opened number.
    void altTapPanel(int index);
    // A chord (the middle button, or the left and right together): on an opened number the
    // alternate tap's chord; on any other panel nothing.
    void chordPanel(int index);
    std::shared_ptr<ember::Sprite> openPanel(ember::Sprite* panel);
    // The panels a tap opened, tagged and shown in the order they opened.
    void openPanelAuto(const std::vector<int>& opened);
    bool isStageClear() const;
    bool isFlagOrHatena(const ember::Sprite* panel) const;  // true: the panel is NOT marked

    // ---- flags and the mine counter -----------------------------------------------------------
    void FlagCallback(ember::Node* sender);
    // Mirrors a flag the board placed or took away on panel i.
    void setFlag(int index, bool flagged);
    void setAnimeFlag(ember::Sprite* panel);
    bool chkFlag() const;
    bool chkFlagPresent() const;
    void setFlagPresent();
    void showBombLabel();

    // ---- touch, scrolling and zoom ------------------------------------------------------------
    // Index of the panel whose hit square holds the design point, or -1.
    int panelIndexAt(ember::Vec2 point) const;
    void scrollControl(float dt);
    // What a touch of this kind will act on looks pressed (darker) until it lifts, drags or the
    // board scrolls: the closed panel under a finger, the neighbours a chord would open
    // (GScene_Press.cpp); nothing else of the panels changes.
    void pressPanelAt(ember::Vec2 point, ember::TouchKind kind = ember::TouchKind::Plain);
    std::vector<int> panelsPressedBy(int index, ember::TouchKind kind) const;
    void showPressed(std::vector<int> panels);
    void releasePanelPress();
    // The cursor's ring around its panel, the board scrolled to show it.
    void showBoardCursor();
    void makeScrollArea();
    void KakudaiCallback(ember::Node* sender);
    void scKakudai(bool overview);

    // ---- the rest of the screen ---------------------------------------------------------------
    void setButton();
    void showPlayTimeLabel();
    // The hint button: the consent request for a new player, otherwise the hint decision.
    void HintCallback(ember::Node* sender);
    // Every 0.3 s after a consent request: once consent is stored, the hint decision.
    void HintOnceEXE(float dt);
    // A reward video, or the popup that says why not (kinds 2, 3, 4). Nothing once the stage
    // has ended.
    void HintEXE();
    // Every 1.5 s until the stage ends: a watched video becomes a flag on a hidden mine.
    void showMovieEndProcess(float dt);
    void PauseCallback(ember::Node* sender);
    // The application leaves the foreground: the stage in play is written as it stands.
    void keepStage();
    // Back to the title from the game-over result screen.
    void TopCallback(ember::Node* sender);
    // On to the next stage from the clear result screen.
    void retryCallback(ember::Node* sender);
    // After a return to the foreground: shows the rectangle advertisement again on the
    // result screen.
    void reDispRectangle();

    // ---- end of a stage -----------------------------------------------------------------------
    // What the screen shows of an end the model decided (its records are already written).
    void makeClear();
    void makeGameOver(ember::Sprite* panel);
    // One step of the sequence that follows the end of a stage (scheduled by the first touch
    // after it): waits for the open popup to close, then opens the model's next result popup
    // or, after the last, builds the result screen.
    void popupControl(float dt);
    // Once the stage has ended, the first touch (or the back key) starts that sequence.
    void startResultSequence();
    // The back key once the stage has ended: the sequence starts as a tap starts it; on the
    // result screen the way back to the title, whichever button it shows.
    void backAfterTheEnd();
    // The sequence has reached the result screen.
    bool resultScreenShown() const;
    // The result screen's line under the banner (both blocks, each when its flag is set).
    void showResultLabel();
    // Starts the fireworks of one entry of the effect table (the clear uses table 1, entry 9).
    void dispMagicView(int table, int entry);
    // The share button and balloon: a screenshot and the post go to the host.
    void twitterClearTapped();

    // The overlay (opened face, number or flag) tagged for panel i in its parent, or null.
    ember::Sprite* overlayOf(int index) const;
    board::Grid grid() const { return m_play.board().grid(); }
    // The stage model: every rule question about this stage is asked of it.
    const board::StagePlay& play() const { return m_play; }
    board::StagePlay& play() { return m_play; }
    // Position of a panel in its parent (screen or container).
    ember::Vec2 panelPosition(int index) const;

    // ==== copies of the stage model's answers, written only by mirrorStage() ====================
    // (and GameManager's m_started, m_cleared, m_gameOver on this screen)
    int m_stageNo = 0;
    int m_cols = 0, m_rows = 0;
    int m_bombCount = 0;
    int m_chain = 0, m_maxChain = 0;
    bool m_openMode = true, m_flagMode = false;
    bool m_flagUsed = false;
    float m_playTime = 0.f;
    std::vector<int32_t> m_achievementResults;
    int m_popupCount = 0;           // result popups of the end
    int m_pointsEarned = 0;
    int m_titlesGained = 0;
    bool m_titleChanged = false;
    int m_newAchievements = 0;

    // ==== play screen: the board as shown and touched ============================================
    std::unique_ptr<Stage> m_stage;
    std::vector<std::shared_ptr<ember::Sprite>> m_panels;
    std::shared_ptr<ember::Node> m_container;       // large board: holds panels and overlays
    std::shared_ptr<ember::ScrollView> m_scrollView;  // large board only
    bool m_zoomedOut = false;
    float m_zoomScale = 1.f;
    ember::Vec2 m_savedContainerPos;
    int m_touching = 0;             // fingers down on the screen
    bool m_scrolled = false;
    // Each finger down (touch id) with the popups opened before it came down.
    std::vector<std::pair<int, unsigned>> m_fingersDown;
    std::vector<int> m_pressedPanels;  // indices of the panels shown pressed
    BoardCursor m_cursor;              // the keyboard's panel
    ember::FocusChain m_buttonFocus{*this};  // the keyboard's way through the buttons

    // ==== play screen: surroundings =============================================================
    ember::Size m_visibleSize;
    ember::Vec2 m_visibleOrigin;
    float m_adOffsetY = 0.f;
    int m_startTitleNo = 0, m_startPoint = 0;
    std::unique_ptr<Performance> m_performance;
    std::shared_ptr<ember::MenuItemToggle> m_zoomToggle, m_flagToggle, m_hintToggle, m_pauseToggle;

    // ==== end of a stage and the result sequence ================================================
    std::shared_ptr<ember::Sprite> m_gameOverBanner, m_clearBanner;
    std::shared_ptr<ember::ParticleSystem> m_fireworks;  // the first system; the result screen removes it
    std::array<std::shared_ptr<ember::ParticleSystem>, Magic::kMaxSystems - 1> m_moreFireworks;
    std::unique_ptr<Magic> m_magic;
    bool m_popupScheduled = false;
    int m_popupStep = 0;            // result popups handed out, in the model's order
    int m_titlePopupIndex = 0;      // title popups among them

private:
    static GScene* m_mySingleton;
    // ---- what only the screen's own files call ------------------------------------------------
    void settleMines();  // the mines the first open tap placed get their tag
    // What a tap did, mirrored into sprites, tags, sounds and statistics.
    void mirrorTap(const board::TapResult& result);
    void swapPanelImages(bool overview);
    // The end of a stage stops both video polls, so no video and no hint popup follow it.
    void stopVideoPolls();
    // "fireworks%02d.plist" for an entry of one system, "fireworks%02d_%d.plist" (s + 1) otherwise.
    static std::string fireworksFileName(int entry, int systems, int s);
    // Index of a panel sprite in m_panels, or -1.
    int indexOfPanel(const ember::Sprite* panel) const;
    ember::Node* overlayParent() const;
    board::StagePlay m_play;
    std::unique_ptr<board::StageRecords> m_records;
    // The closed panel image's size the panels were laid out with (the hit test's cell).
    ember::Size m_panelSize;
    // Writes the copies above from the model's answers.
    void mirrorStage();
    // Opens the pause popup over the board (the pause button, or a resumed stage).
    void openPause();
    // A sprite of the named image; when the image is missing it still has a panel's size,
    // so the board can be laid out and touched.
    static std::shared_ptr<ember::Sprite> makeSprite(const std::string& fileName);
    void resetBoardState();
    void addShareMenu();
    // Opens the result popup the game manager's fields describe, popping in from large.
    void showResultPopup();
    void makeResultScreen();
    // The banner of the end shown (clear or game over).
    ember::Sprite* endBanner() const;
    // The stage of the manager's mode: the stored one, or the saved stage being resumed.
    void loadStage(const board::SavedStage* resumed);
    // Panels, overlays and flags as a resumed board has them.
    void showResumedBoard();
    void layOutPanels(bool large);
    void addOverlay(const std::shared_ptr<ember::Sprite>& overlay, int index, bool tagged);
    // The tagged overlay of each panel (the first one added that is still on the board), so
    // that finding it needs no search through the container's children.
    std::vector<std::weak_ptr<ember::Sprite>> m_taggedOverlays;
};
