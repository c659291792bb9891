// Flags, the flag animation, the mine counter and the hint's flag.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "tests/play/PlayWorld.h"

namespace {

void setFlagMode(GScene& s, bool flag) {
    s.setFlagMode(flag);
}

std::string counterText(const GScene& s) {
    auto label = s.getChildByTagAs<ember::Label>(GScene::kTagMineCounter);
    return label ? label->getString() : "<none>";
}

// Adds up the marks, which gives the number of flags because a flagged panel holds 1 and a bare
// one 0.
int flagsOnBoard(const GScene& s) {
    int n = 0;
    for (int m : s.play().board().marks()) n += m;
    return n;
}

}  // namespace

TEST(PlayScreenFlags, CounterShowsMinesNotYetFlagged) {
    struct Case {
        int bombs, flags;
        const char* text;
    };
    // The counter is mines minus flags, padded to two digits: 10 - 3 gives "07". A longer number
    // is not cut (120), and one flag too many gives "-1" without padding.
    for (const Case c : {Case{7, 0, "07"}, Case{10, 11, "-1"}, Case{120, 0, "120"}, Case{10, 3, "07"}}) {
        PlayWorld world;
        GScene* s = world.openScreen(2, 16, 16, c.bombs);
        setFlagMode(*s, true);
        // Flags panels 0, 1, 2 and so on, whether or not a mine lies there. Nothing is opened, so
        // the counter depends on the number of flags alone.
        for (int i = 0; i < c.flags; ++i) s->tapPanel(s->m_panels[static_cast<size_t>(i)].get(), i);
        EXPECT_EQ(counterText(*s), c.text) << c.bombs << " mines, " << c.flags << " flags";
    }
}

TEST(PlayScreenFlags, FlagThenUnflagRestoresTheCounter) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 9, 9, 10);
    setFlagMode(*s, true);
    s->tapPanel(s->m_panels[3].get(), 3);
    EXPECT_EQ(counterText(*s), "09");
    // Overlays are found by tag base plus panel index. On this 9 x 9 board the overlay is looked
    // up on the screen itself; the 16 x 16 test below has to search m_container.
    ASSERT_NE(s->getChildByTag(GScene::kOverlayTagBase + 3), nullptr);
    EXPECT_TRUE(s->chkFlag());
    // In flag mode a second tap on the same panel takes the flag off: the overlay goes, the mark
    // returns to 0 and the counter climbs from 09 to 10.
    s->tapPanel(s->m_panels[3].get(), 3);
    EXPECT_EQ(counterText(*s), "10");
    EXPECT_EQ(s->getChildByTag(GScene::kOverlayTagBase + 3), nullptr);
    EXPECT_EQ(s->play().board().marks()[3], 0);
    EXPECT_TRUE(s->chkFlag());  // a flag was used in this stage, even if removed
    const auto played = ember::AudioEngine::shared().played();
    // Planting and removing each play the sound, hence two.
    EXPECT_EQ(std::count(played.begin(), played.end(), "flag.mp3"), 2);
}

TEST(PlayScreenFlags, OpenModeTapOnAFlagPlaysItsAnimationOnly) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 16, 16, 40);
    setFlagMode(*s, true);
    s->tapPanel(s->m_panels[20].get(), 20);
    setFlagMode(*s, false);
    s->tapPanel(s->m_panels[20].get(), 20);
    // The flag protects its panel: the tap is not counted as an open tap, does not start the stage
    // and leaves the panel closed.
    EXPECT_EQ(s->play().board().openTaps(), 0);
    EXPECT_FALSE(s->play().started());
    EXPECT_EQ(s->m_panels[20]->getTag(), GScene::kPanelClosed);
    auto flag = std::dynamic_pointer_cast<ember::Sprite>(s->m_container->getChildByTag(GScene::kOverlayTagBase + 20));
    ASSERT_NE(flag, nullptr);
    // Read before any frame runs, while the animation that the tap started is still on the sprite.
    const auto names = flag->runningActionNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Animate"), names.end());
    // Sixty frames are one second, long enough for the animation to finish.
    PlayWorld::frames(60);
    EXPECT_EQ(flag->imageName(), "flag_red_move8.png");  // keeps the last frame
}

TEST(PlayScreenFlags, FlagModeTapOnAnOpenedPanelChangesNothing) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 9, 9, 10);
    // Index 40 is the middle of the 9 x 9 board (row 4, column 4), opened while the screen is
    // still in open mode.
    s->tapPanel(s->m_panels[40].get(), 40);
    const std::string before = counterText(*s);
    // Counted after the opening tap, so that only a sound from the flag-mode tap could change it.
    const size_t sounds = ember::AudioEngine::shared().played().size();
    setFlagMode(*s, true);
    s->tapPanel(s->m_panels[40].get(), 40);
    EXPECT_EQ(counterText(*s), before);
    EXPECT_EQ(s->play().board().marks()[40], 0);
    EXPECT_FALSE(s->play().flagUsed());
    EXPECT_EQ(ember::AudioEngine::shared().played().size(), sounds);
}

TEST(PlayScreenFlags, ToggleSwitchesBetweenOpenAndFlagMode) {
    PlayWorld world;
    GScene* s = world.openScreen(2, 9, 9, 10);
    PlayWorld::frames(30);  // buttons slide in
    // The position is relative to the toggle's parent, while touches are given in world
    // coordinates. It is read after the slide, or the tap would land where the button no longer
    // is.
    const ember::Vec2 at = s->m_flagToggle->getParent()->convertToWorldSpace(s->m_flagToggle->getPosition());
    PlayWorld::tap(at);
    EXPECT_TRUE(s->play().flagMode());
    EXPECT_FALSE(!s->play().flagMode());
    // Item 0 goes with flag mode.
    EXPECT_EQ(s->m_flagToggle->getSelectedIndex(), 0u);
    PlayWorld::tap(at);
    EXPECT_TRUE(!s->play().flagMode());
    EXPECT_EQ(s->play().board().openTaps(), 0);  // the menu took the touches, not the board
}

// The hint plants flags only on hidden, unflagged mines, until none is left.
TEST(PlayScreenHint, PlantsFlagsOnHiddenMinesUntilNoneIsLeft) {
    for (const auto& [cols, rows] : {std::pair{9, 9}, std::pair{30, 16}}) {
        PlayWorld world;
        GScene* s = world.openScreen(2, cols, rows, 20);
        // Opens row 1, column 1: index 10 on the 9 x 9 board, 31 on the 30 x 16 one. The mine
        // numbers are read only after this tap.
        s->tapPanel(s->m_panels[static_cast<size_t>(cols + 1)].get(), cols + 1);
        // The player has flagged a few mines already, and one safe panel.
        setFlagMode(*s, true);
        int flagged = 0;
        for (size_t i = 0; i < s->m_panels.size() && flagged < 3; ++i)
            if (s->play().board().numbers()[i] == GScene::kMineNumber) {
                s->tapPanel(s->m_panels[i].get(), static_cast<int>(i));
                ++flagged;
            }
        // The panel must still be closed, because a flag-mode tap on an opened panel changes
        // nothing and the totals below count on this one wrong flag.
        for (size_t i = 0; i < s->m_panels.size(); ++i)
            if (s->play().board().numbers()[i] != GScene::kMineNumber && s->m_panels[i]->getTag() == GScene::kPanelClosed) {
                s->tapPanel(s->m_panels[i].get(), static_cast<int>(i));
                break;
            }
        // With 3 of the 20 mines flagged, 17 hints should be enough. The bound ends the loop
        // should chkFlagPresent never turn false.
        for (int round = 0; s->chkFlagPresent(); ++round) {
            ASSERT_LT(round, 20);
            // Marks from before the hint; the one index that differs afterwards is the panel it
            // chose.
            const auto marks = s->play().board().marks();
            s->setFlagPresent();
            int planted = -1;
            for (size_t i = 0; i < marks.size(); ++i)
                if (marks[i] != s->play().board().marks()[i]) {
                    ASSERT_EQ(planted, -1) << "one flag per hint";
                    planted = static_cast<int>(i);
                }
            ASSERT_GE(planted, 0);
            EXPECT_EQ(s->play().board().numbers()[static_cast<size_t>(planted)], GScene::kMineNumber);
            EXPECT_NE(s->overlayOf(planted), nullptr);
        }
        // 20 flags on mines plus the wrong one on a safe panel make 21, so the counter reads 20 -
        // 21 = -1. The hint leaves the player's wrong flag in place.
        EXPECT_EQ(flagsOnBoard(*s), 21);
        EXPECT_EQ(counterText(*s), "-1");
        // Nothing is left to flag: the hint changes nothing.
        const auto marks = s->play().board().marks();
        s->setFlagPresent();
        EXPECT_EQ(s->play().board().marks(), marks);
        EXPECT_EQ(counterText(*s), "-1");
    }
}

TEST(PlayScreenHint, VisibleFirstPicksAMineInsideTheViewport) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        PlayWorld world;
        // Seeded before the screen opens, so a failing seed can be run again with the same board.
        ember::seedRandom(seed);
        GScene* s = world.openScreen(2, 30, 16, 99);
        s->tapPanel(s->m_panels[0].get(), 0);
        s->m_scrollView->setContentOffset({-900, -300});
        // Read back rather than assumed, so that inside() works from where the view really stands.
        const ember::Vec2 o = s->m_scrollView->getContentOffset();
        auto inside = [&](size_t i) {
            const ember::Vec2 p = s->m_panels[i]->getPosition();
            // The offset is negative, so its negation is the viewport's lower left corner on the
            // board. At (-900, -300) the 810 x 900 viewport covers x from 900 to 1710 and y from
            // 300 to 1200.
            return p.x > -o.x && p.x < 810 - o.x && p.y > -o.y && p.y < 900 - o.y;
        };
        bool anyVisible = false;
        for (size_t i = 0; i < s->m_panels.size(); ++i)
            anyVisible |= s->play().board().numbers()[i] == GScene::kMineNumber && inside(i);
        // Without a mine in view the hint would have no visible one to prefer, and the check below
        // would mean nothing.
        ASSERT_TRUE(anyVisible);
        const auto marks = s->play().board().marks();
        s->setFlagPresent();
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i] != s->play().board().marks()[i]) {
                EXPECT_TRUE(inside(i)) << "seed " << seed << " panel " << i;
            }
    }
}
