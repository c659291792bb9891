// The play screen around the board: the timer, the hint's polls at the end of a stage, and the
// touch faults of large boards (drags that could not scroll, still lifts, the overview during a
// glide).
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "screens/PopupLayer.h"
#include "settings/Init.h"
#include "tests/play/PlayWorld.h"

namespace {

std::string playTime(GScene& s) {
    auto label = s.getChildByTagAs<ember::Label>(GScene::kTagPlayTime);
    return label ? label->getString() : "<none>";
}

bool hasPopup(GScene& s) {
    for (const auto& child : s.getChildren())
        if (dynamic_cast<PopupLayer*>(child.get())) return true;
    return false;
}

// The popup buttons, sized as the game's: the pause popup's back-to-game button then stands at
// (405, 809) and the consent popup's yes at (555, 519).
void writePopupButtons(PlayWorld& world) {
    world.writePng("pause_button_title.png", 560, 140);
    world.writePng("pause_button_game.png", 560, 140);
    world.writePng("mine_yes.png", 240, 110);
    world.writePng("mine_no.png", 240, 110);
}

int firstMine(const GScene& s) {
    for (size_t i = 0; i < s.play().board().numbers().size(); ++i)
        if (s.play().board().numbers()[i] == GScene::kMineNumber) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(PlayScreenTimer, StartsAtTheFirstOpenTapAndReadsWholeMinutesAndSeconds) {
    PlayWorld world;
    GScene* s = world.openScreen(1, 9, 9, 10);
    PlayWorld::frames(60);
    EXPECT_EQ(playTime(*s), "<none>") << "no label before the first open tap";
    s->tapPanel(s->m_panels[40].get(), 40);
    PlayWorld::frames(3594);  // 59.9 s
    EXPECT_EQ(playTime(*s), "00:59");
    PlayWorld::frames(6);
    EXPECT_EQ(playTime(*s), "01:00");
    // Minutes are not cut to two digits.
    for (auto [seconds, text] : {std::pair{599.99f, "09:59"}, {3600.f, "60:00"}, {6000.f, "100:00"}}) {
        s->play().setPlayTime(seconds);
        s->showPlayTimeLabel();
        EXPECT_EQ(playTime(*s), text) << seconds;
    }
}

TEST(PlayScreenTimer, StandsStillWhilePausedOrWhileAHintPopupIsOpen) {
    PlayWorld world;
    writePopupButtons(world);
    GScene* s = world.openScreen(1, 9, 9, 10);
    PlayWorld::frames(30);  // the buttons slide in
    // Before the first open tap the hint does nothing and the pause works.
    PlayWorld::tap(PlayWorld::centreOf(*s->m_hintToggle));
    EXPECT_FALSE(hasPopup(*s));
    PlayWorld::tap(PlayWorld::centreOf(*s->m_pauseToggle));
    ASSERT_TRUE(hasPopup(*s));
    PlayWorld::tap({405, 809});
    ASSERT_FALSE(hasPopup(*s));
    s->tapPanel(s->m_panels[40].get(), 40);
    PlayWorld::frames(744);  // 12.4 s
    PlayWorld::tap(PlayWorld::centreOf(*s->m_pauseToggle));
    ASSERT_TRUE(hasPopup(*s));
    PlayWorld::frames(1800);  // 30 s paused
    EXPECT_EQ(playTime(*s), "00:12");
    EXPECT_NEAR(s->play().playTime(), 12.4f, 0.02f);
    PlayWorld::tap({405, 809});  // back to the game
    EXPECT_FALSE(hasPopup(*s));
    EXPECT_FALSE(GScene::sharedGameManager()->m_paused);
    PlayWorld::frames(60);
    EXPECT_EQ(playTime(*s), "00:13");

    PlayWorld::tap(PlayWorld::centreOf(*s->m_hintToggle));  // a new player: the consent popup
    ASSERT_TRUE(hasPopup(*s));
    const float before = s->play().playTime();
    PlayWorld::frames(600);
    EXPECT_EQ(s->play().playTime(), before);
}

// The hint decision after the end of a stage, in both orders: the end unschedules the consent
// poll (so a consent given just before cannot fire after it), and a decision asked for after
// the end does nothing.
TEST(PlayScreenHint, NothingFollowsTheEndOfAStage) {
    PlayWorld world;
    writePopupButtons(world);
    GScene* s = world.openScreen(1, 9, 9, 10);
    PlayWorld::frames(30);
    s->tapPanel(s->m_panels[40].get(), 40);
    PlayWorld::tap(PlayWorld::centreOf(*s->m_hintToggle));
    ASSERT_TRUE(s->isScheduled("HintOnceEXE"));
    PlayWorld::tap({555, 519});  // yes
    ASSERT_EQ(Init::getMovieYesFlg(), true);
    const int mine = firstMine(*s);
    ASSERT_GE(mine, 0);
    s->tapPanel(s->m_panels[static_cast<size_t>(mine)].get(), mine);  // before the poll's next run
    ASSERT_TRUE(s->play().gameOver());
    EXPECT_FALSE(s->isScheduled("HintOnceEXE"));
    EXPECT_FALSE(s->isScheduled("showMovieEndProcess"));
    PlayWorld::frames(60);
    s->HintEXE();
    s->HintOnceEXE(0);
    EXPECT_FALSE(hasPopup(*s));
    EXPECT_FALSE(GScene::sharedGameManager()->m_hintOpen);
}

TEST(PlayScreenTouch, ADragTowardTheShownCornerOpensNothing) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    const ember::Vec2 corner = s->m_scrollView->getContentOffset();
    for (auto to : {ember::Vec2{600, 500}, ember::Vec2{405, 500}, ember::Vec2{700, 700}}) {
        PlayWorld::drag({400, 700}, to);
        EXPECT_EQ(s->m_scrollView->getContentOffset(), corner) << "nothing could scroll";
    }
    EXPECT_EQ(s->play().board().openTaps(), 0);
    EXPECT_FALSE(s->play().started());
    // A small board has nothing to scroll at all; a slide over it is no tap either.
    PlayWorld small;
    GScene* b = small.openScreen(2, 9, 9, 10);
    PlayWorld::drag({300, 700}, {500, 700});
    EXPECT_EQ(b->play().board().openTaps(), 0);
}

TEST(PlayScreenTouch, AShortTapWithJitterIsStillATap) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    const ember::Vec2 offset = s->m_scrollView->getContentOffset();
    auto& d = ember::Director::shared();
    d.touchesBegan(1, {400, 700});
    d.touchesMoved(1, {405, 696});
    PlayWorld::frames(1);
    d.touchesEnded(1, {407, 694});
    PlayWorld::frames(1);
    EXPECT_EQ(s->m_scrollView->getContentOffset(), offset);
    EXPECT_EQ(s->play().board().openTaps(), 1);
}

TEST(PlayScreenTouch, AStillLiftDoesNotDrift) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    auto& d = ember::Director::shared();
    d.touchesBegan(1, {400, 500});
    for (int i = 1; i <= 10; ++i) {
        d.touchesMoved(1, {400.f - 10.f * static_cast<float>(i), 500.f + 10.f * static_cast<float>(i)});
        PlayWorld::frames(1);
    }
    PlayWorld::frames(60);  // the finger rests a second
    d.touchesEnded(1, {300, 600});
    const ember::Vec2 lifted = s->m_scrollView->getContentOffset();
    PlayWorld::frames(60);
    EXPECT_EQ(s->m_scrollView->getContentOffset(), lifted);
    EXPECT_EQ(s->play().board().openTaps(), 0);
}

TEST(PlayScreenTouch, TheOverviewStopsARunningGlide) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    PlayWorld::frames(30);  // the zoom toggle slides in
    PlayWorld::drag({400, 500}, {300, 700}, 5);  // a flick: it glides on after the lift
    ASSERT_TRUE(s->m_scrollView->isGliding());
    PlayWorld::tap(PlayWorld::centreOf(*s->m_zoomToggle));
    ASSERT_TRUE(s->m_zoomedOut);
    const ember::Vec2 saved = s->m_savedContainerPos;
    PlayWorld::frames(60);
    EXPECT_EQ(s->m_container->getPosition(), ember::Vec2(0, 0)) << "the overview stays in its place";
    PlayWorld::tap(PlayWorld::centreOf(*s->m_zoomToggle));
    PlayWorld::frames(10);
    EXPECT_EQ(s->m_scrollView->getContentOffset(), saved) << "and the board comes back where the glide stopped";
}

// Back to the title counts a turn of the menu interstitial, except at the twentieth game over,
// when the title menu shows the review prompt instead.
TEST(PlayScreenCommands, BackToTheTitleAsksNoInterstitialAtTheReviewPrompt) {
    for (auto [gameOvers, turnsCounted] : {std::pair{19, true}, {20, false}}) {
        PlayWorld world;
        world.openScreen(1, 9, 9, 10);
        Init::setGameOverCnt(gameOvers);
        GScene::sharedGameManager()->m_paused = true;
        GScene::AndroidTopCallback();
        EXPECT_EQ(ember::KeyValueStore::shared().hasKey("KEY_AD_INTS_COUNT_UP"), turnsCounted) << gameOvers;
        EXPECT_FALSE(GScene::sharedGameManager()->m_gameOver);
        PlayWorld::frames(1);  // the title scene takes over
    }
}
