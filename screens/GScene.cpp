// The play screen's life: construction, the game manager, building the screen, the timer,
// sound and the wall-clock second.
#include "screens/GScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "engine/scene/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "screens/ScreenScene.h"
#include "screens/ScreenServices.h"
#include "screens/StageStoreRecords.h"
#include "platform/InterfaceJNI.h"
#include "rules/Layout.h"
#include "rules/PopupTexts.h"
#include "settings/Init.h"

GScene* GScene::m_mySingleton = nullptr;

namespace {
// The saved stage the next play screen's init resumes, while resumedScene() builds it.
const board::SavedStage* resuming = nullptr;
}  // namespace

GScene::GScene() { ember::Director::shared().setClearColor({0.8f, 0.8f, 0.8f, 1.f}); }

GScene::~GScene() = default;

// Made on first use and not run through init(), so this instance carries the mode and the pause
// and hint flags from one play screen to the next without a board of its own.
GScene* GScene::sharedGameManager() {
    if (!m_mySingleton) {
        m_mySingleton = new GScene();  // lives as long as the process
        // The achievement flags' "current mode" is the manager's.
        Performance::setCurrentModeSource([] { return m_mySingleton->m_mode; });
    }
    return m_mySingleton;
}

GameManager* GameManager::sharedGameManager() { return GScene::sharedGameManager(); }

std::shared_ptr<GScene> GScene::create() { return screen::createInitialised<GScene>(); }
std::shared_ptr<ember::Scene> GScene::scene() { return screen::sceneWith<GScene>(); }

// The mode is set first because init() reads it from the manager. `resuming` points at the
// caller's object only while the scene is built; clearing it makes the next create() start the
// stored stage instead.
std::shared_ptr<ember::Scene> GScene::resumedScene(const board::SavedStage& saved) {
    sharedGameManager()->m_mode = saved.mode;
    resuming = &saved;
    auto scene = screen::sceneWith<GScene>();
    resuming = nullptr;
    return scene;
}

int GScene::gettimeofday_sec() {
    // The settings store's clock: the system's second, or the one a host or test installed.
    return static_cast<int>(Init::nowSeconds());
}

void GScene::playSe(const char* file) {
    if (ScreenServices::isSoundOnOff()) ember::AudioEngine::shared().playEffect(file);
}

std::shared_ptr<ember::Sprite> GScene::makeSprite(const std::string& fileName) {
    auto sprite = ember::Sprite::create(fileName);
    if (!sprite) sprite = ember::Sprite::create();
    if (sprite->getContentSize().width <= 0 || sprite->getContentSize().height <= 0)
        sprite->setContentSize({kPanelPitch, kPanelPitch});
    return sprite;
}

// The last three flags belong to the manager, which outlives each screen: a pause or hint flag
// left over from the previous stage would keep update() from running the new clock.
void GScene::resetBoardState() {
    m_zoomedOut = false;
    m_zoomScale = 1.f;
    m_touching = 0;
    m_fingersDown.clear();
    m_scrolled = false;
    m_popupScheduled = false;
    m_popupStep = m_titlePopupIndex = 0;
    GScene* manager = sharedGameManager();
    manager->m_paused = false;
    manager->m_hintOpen = false;
    manager->m_gameOver = false;
}

// Needs m_performance, m_startPoint and m_startTitleNo set beforehand, since the records take them
// here. The model gets a bare pointer to the records while m_records keeps ownership, so it must
// not be reset while m_play can still write.
void GScene::loadStage(const board::SavedStage* resumed) {
    const int mode = sharedGameManager()->m_mode;
    m_records = std::make_unique<StageStoreRecords>(mode, m_performance.get(), m_startPoint, m_startTitleNo);
    m_play.setRecords(m_records.get());
    if (resumed) {
        m_stage = std::make_unique<Stage>(resumed->stage, mode);
        m_play.resume(*resumed, ember::randomU32);
    } else {
        const int stage = getStage();
        m_stage = std::make_unique<Stage>(stage, mode);
        // Negative sizes become 0, which keeps g.size() from going below 0; std::clamp below
        // requires an upper bound no smaller than its lower one.
        const board::Grid g{std::max(0, m_stage->getBanmenX()), std::max(0, m_stage->getBanmenY())};
        // The stage rule has already held the count to what the board has room for (CRAZY: half of it).
        m_play.begin(mode, stage, g, std::clamp(m_stage->getBomb(), 0, g.size()), ember::randomU32);
    }
    m_smallBoard = board::isSmallBoard(grid());
    m_cursor.reset(grid());
    // One empty slot per panel, indexed like m_panels, so it has to follow the model's start, when
    // the board's size is known.
    m_taggedOverlays.assign(static_cast<size_t>(m_play.board().size()), {});
    mirrorStage();
}

// The copies do not follow the model by themselves: after a change to m_play they stay stale until
// this runs again.
void GScene::mirrorStage() {
    const board::StagePlay& p = m_play;
    m_stageNo = p.stage();
    m_cols = p.board().grid().cols;
    m_rows = p.board().grid().rows;
    m_bombCount = p.board().mineCount();
    m_chain = p.chain();
    m_maxChain = p.maxChain();
    m_flagMode = p.flagMode();
    m_openMode = !p.flagMode();
    m_flagUsed = p.flagUsed();
    m_playTime = p.playTime();
    m_started = p.started();
    m_cleared = p.cleared();
    m_gameOver = p.gameOver();
    const board::EndAward& award = p.award();
    m_achievementResults.assign(award.achievementResults.begin(), award.achievementResults.end());
    // With no results in the award the list is filled with one 0 per achievement, so it still has
    // an entry for each index. The count of new achievements below uses the award itself, not this
    // filler.
    if (m_achievementResults.empty() && m_performance)
        m_achievementResults.assign(static_cast<size_t>(std::max(0, m_performance->getAllCount())), 0);
    m_popupCount = static_cast<int>(p.resultPopups().size());
    m_pointsEarned = award.pointsEarned;
    m_titlesGained = award.titlesGained;
    m_titleChanged = award.titlesGained > 0;
    m_newAchievements = static_cast<int>(std::count(award.achievementResults.begin(),
                                                    award.achievementResults.end(),
                                                    board::kAchievementUnlocked));
}

bool GScene::init() {
    if (!Layer::init()) return false;
    auto& director = ember::Director::shared();
    director.setClearColor({0.f, 0.f, 0.f, 1.f});
    ScreenServices::changeBanner();

    addChild(ember::ColorLayer::create({0, 0, 0, 255}), 0);
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
    const float vw = m_visibleSize.width, vh = m_visibleSize.height;
    auto background = ember::Sprite::create("bg02.png");
    background->setPosition(ox + vw / 2, oy + vh / 2);
    addChild(background, 1);

    resetBoardState();
    // Title and points as they stand before the stage is played; loadStage() hands them to the
    // records, so they are read ahead of it.
    m_startTitleNo = getTitleNo();
    m_startPoint = getPoint();
    const int mode = sharedGameManager()->m_mode;
    m_performance = std::make_unique<Performance>(mode);
    m_performance->getPerformanceData();  // the mode's flags exist before any game of it ends
    const board::SavedStage* resumed = resuming;
    loadStage(resumed);
    // The height the host keeps free at the bottom for the banner advertisement.
    m_adOffsetY = static_cast<float>(ScreenServices::getAdOffsetY());

    // Heading: mode and stage, sliding in from above.
    char heading[64];
    std::snprintf(heading, sizeof heading, "%s STAGE %02d", popuptext::modeName(mode), m_stageNo);
    auto label = ember::Label::createWithBMFont(heading, kFont);
    const float lh = label->getContentSize().height;
    // Starts one label height above the top edge and slides to one height plus 5 below it: with oy
    // 0, vh 960 and lh 40, from 1000 to 915.
    label->setPosition(ox + vw / 2, oy + vh + lh);
    addChild(label, 1, kTagHeading);
    label->runAction(ember::MoveTo::create(0.3f, {ox + vw / 2, oy + vh - lh - 5}));

    m_panels.clear();
    m_panels.reserve(static_cast<size_t>(m_play.board().size()));
    if (m_smallBoard) {
        initPanels();
        makePanels();
    } else {
        // A large board's panels sit in a container rather than on the screen itself, so the
        // scroll area is made before makePanels().
        ember::TextureCache::shared().addImage("front_panel_s.png");
        ember::TextureCache::shared().addImage("1_s.png");
        makeScrollArea();
        makePanels();
        schedule([this](float dt) { scrollControl(dt); }, 0.1f, "scrollControl");
    }

    setButton();
    setTouchMode(ember::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    schedule([this](float dt) { showMovieEndProcess(dt); }, 1.5f, "showMovieEndProcess");
    // Comes last because the saved state is shown on panels and buttons that must already exist,
    // and the pause popup opens over them.
    if (resumed) {
        showResumedBoard();
        // A hint earned by a video the process ended in is not granted to the stage resumed.
        if (InterfaceJNI::isMovieShow() == 1) {
            // Switched off before the 1.5 s poll scheduled above first runs, as that poll would
            // turn the watched video into a flag on a mine.
            InterfaceJNI::setMovieAdShowOFF();
            ember::logLine("a hint earned before the game was resumed is not granted");
        }
        openPause();
    }
    return true;
}

void GScene::update(float dt) {
    const GScene* manager = sharedGameManager();
    // The pause and hint flags are read from the manager, not from this screen. Time that passes
    // while either is set is never passed to tick(), so it does not count as play time.
    if (!m_play.clockRunning() || manager->m_paused || manager->m_hintOpen) return;
    m_play.tick(dt);
    m_playTime = m_play.playTime();
    showPlayTimeLabel();
}

// The early return must test the same conditions as update(), so that a frame is asked for just
// when the clock would move.
float GScene::nextUpdateIn() const {
    const GScene* manager = sharedGameManager();
    if (!m_play.clockRunning() || manager->m_paused || manager->m_hintOpen) return -1;
    // The clock shows whole seconds: the next frame that changes it is the next second's.
    const double clock = m_play.playClock();
    // A clock at 12.3 gives 13 - 12.3 = 0.7 s; at exactly 13 it gives a full second.
    const double left = std::floor(clock) + 1 - clock;
    return static_cast<float>(std::max(left, 0.0));
}

void GScene::showPlayTimeLabel() {
    // Fractions are cut off and minutes run on past the hour: 59.9 shows 00:59, 125 shows 02:05
    // and 3725 shows 62:05.
    const int t = static_cast<int>(m_play.playTime());
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    if (auto label = getChildByTagAs<ember::Label>(kTagPlayTime)) {
        if (label->getString() != text) label->setString(text);  // the layout only when it changes
        return;
    }
    auto label = ember::Label::createWithBMFont(text, kFont);
    label->setColor({233, 63, 51});
    // Anchored at its right edge, so a longer text grows to the left and the right end stays at x
    // 285.
    label->setAnchorPoint({1.f, 0.5f});
    label->setPosition(m_visibleOrigin.x + 285, m_visibleOrigin.y + m_visibleSize.height - 200);
    addChild(label, 1, kTagPlayTime);
}

void GameManager::reDispRectangleOn(ember::Node* top) {
    // Exactly the play screen, not a subclass of it.
    if (top && typeid(*top) == typeid(GScene)) static_cast<GScene*>(top)->reDispRectangle();
}

void GScene::reDispRectangle() {
    // The step goes one past the popup count when the result screen is built: with 2 popups that
    // is step 3, with none step 1. Before that, a return to the foreground leaves the
    // advertisement alone.
    if (m_play.ended() && m_popupStep > m_popupCount) {
        Init::setAdRectHidden();
        ScreenServices::RectDisp();
    }
}
