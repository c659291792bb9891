// The end of a stage on the play screen, driven in-process with the built fonts, texts and
// particle files on the search path: the result line, CRAZY's single summary, the fireworks of
// the effect table and a damaged table, and the two particle steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Label.h"
#include "engine/store/KeyValueStore.h"
#include "screens/ParticleActions.h"
#include "screens/PopupLayer.h"
#include "platform/LocalizedText.h"
#include "tests/play/PlayWorld.h"

namespace {

const std::string kAssets = MINE_ASSET_DIR;

class ScreenEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Localized_en.plist")) GTEST_SKIP() << "assets not built in " << kAssets;
        // The world's own files first (stage tables, panels), then the game's assets.
        ember::FileUtils::shared().setSearchPaths({world.dir() + "/", kAssets + "/"});
        language("en");
    }
    void TearDown() override { setLanguageSource(nullptr); }

    static void language(const std::string& code) {
        setLanguageSource([code] { return code; });
    }

    // Opens every safe panel still closed, as taps.
    static void clearBoard(GScene& s) {
        for (size_t i = 0; i < s.m_panels.size() && !s.play().cleared(); ++i)
            if (s.play().board().numbers()[i] != GScene::kMineNumber && s.m_panels[i]->getTag() == GScene::kPanelClosed)
                PlayWorld::tap(PlayWorld::onScreen(s, static_cast<int>(i)));
    }

    static void hitMine(GScene& s) {
        for (size_t i = 0; i < s.m_panels.size(); ++i)
            if (s.play().board().numbers()[i] == GScene::kMineNumber) {
                PlayWorld::tap(PlayWorld::onScreen(s, static_cast<int>(i)));
                return;
            }
    }

    static PopupLayer* openPopup(const GScene& s) {
        for (const auto& child : s.getChildren())
            if (auto* popup = dynamic_cast<PopupLayer*>(child.get())) return popup;
        return nullptr;
    }

    // Taps through every popup to the result screen; the number of popups seen.
    static int tapToResultScreen(GScene& s) {
        int popups = 0;
        for (int i = 0; i < 60 && s.m_popupStep <= static_cast<int>(s.play().resultPopups().size()); ++i) {
            PlayWorld::tap({405, 719});
            PlayWorld::frames(3);
            popups += openPopup(s) != nullptr;
        }
        PlayWorld::frames(30);
        return popups;
    }

    // The result line: the labels at z 4, left to right.
    static std::vector<ember::Label*> resultLine(const GScene& s) {
        std::vector<ember::Label*> out;
        for (const auto& child : s.getChildren())
            if (auto* label = dynamic_cast<ember::Label*>(child.get()); label && child->getZOrder() == 4)
                out.push_back(label);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        return out;
    }

    static std::vector<ember::ParticleSystem*> fireworks(const GScene& s) {
        std::vector<ember::ParticleSystem*> out;
        for (const auto& child : s.getChildren())
            if (auto* p = dynamic_cast<ember::ParticleSystem*>(child.get())) out.push_back(p);
        return out;
    }

    PlayWorld world;
};

// Where a flight from a to b is after a part of its time.
ember::Vec2 along(ember::Vec2 a, ember::Vec2 b, float part) { return a + (b - a) * part; }

void expectNear(ember::Vec2 got, ember::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
}

float left(const ember::Label* l) { return l->getPositionX() - l->getContentSize().width / 2; }
float right(const ember::Label* l) { return l->getPositionX() + l->getContentSize().width / 2; }

}  // namespace

// A clear at 725.4 s: " Time " with one space in English from ten minutes on, 12 minutes 5
// seconds, the line split 10 units either side of the centre; Japanese keeps two spaces and
// moves the whole line 50 units left.
TEST_F(ScreenEnd, ResultLineOfALongClearInEnglishAndJapanese) {
    struct Case {
        const char* lang;
        const char* time;
        const char* minutes;
        float centre;
    };
    for (const Case& c : {Case{"en", " Time ", "12min 5sec", 405.f}, Case{"ja", "  Time ", "12分5秒", 355.f}}) {
        SCOPED_TRACE(c.lang);
        language(c.lang);
        GScene* s = world.openScreen(1, 3, 3, 0);
        ASSERT_NE(s, nullptr);
        s->play().setPlayTime(725.4f);
        PlayWorld::tap({405, 719});  // no mines: the first tap clears
        ASSERT_TRUE(s->play().cleared());
        tapToResultScreen(*s);
        const auto line = resultLine(*s);
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(line[0]->getString(), LocalizedText("KEYCLEAR1") + " ");
        EXPECT_EQ(line[1]->getString(), std::to_string(GScene::getVictoryCount()) + LocalizedText("KEYCLEAR2"));
        EXPECT_EQ(line[2]->getString(), c.time);
        EXPECT_EQ(line[3]->getString(), c.minutes);
        EXPECT_EQ(line[0]->getColor(), (ember::Color3B{11, 101, 204}));
        EXPECT_EQ(line[1]->getColor(), (ember::Color3B{0, 0, 0}));
        EXPECT_NEAR(right(line[0]), left(line[1]), 0.01);
        EXPECT_NEAR(right(line[1]), c.centre - 10, 0.01);
        EXPECT_NEAR(left(line[2]), c.centre + 10, 0.01);
        EXPECT_NEAR(right(line[2]), left(line[3]), 0.01);
        // The font is sized so that the line stays on the screen.
        EXPECT_GE(left(line[0]), 0.f);
        EXPECT_LE(right(line[3]), 810.f);
        world.leaveScreen();
    }
}

// CRAZY pays nothing: after a clear and after a game over one popup only, the points summary
// with 0, then the result screen; no points, title or achievement flags are written.
TEST_F(ScreenEnd, CrazyShowsOnlyAZeroPointSummary) {
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clear" : "game over");
        GScene* s = world.openScreen(4, 6, 6, 0);
        ASSERT_NE(s, nullptr);
        PlayWorld::tap(PlayWorld::onScreen(*s, 0));
        if (clear)
            clearBoard(*s);
        else
            hitMine(*s);
        ASSERT_TRUE(clear ? s->play().cleared() : s->play().gameOver());
        EXPECT_EQ(static_cast<int>(s->play().resultPopups().size()), 1);
        EXPECT_EQ(s->play().award().pointsEarned, 0);

        PlayWorld::tap({405, 719});
        PlayWorld::frames(3);
        ASSERT_NE(openPopup(*s), nullptr);
        const GScene* manager = GScene::sharedGameManager();
        EXPECT_EQ(manager->m_popupKind, GameManager::kPopupAchievement);
        EXPECT_EQ(manager->m_popupPoint, GameManager::kPointsSummaryMark);
        EXPECT_EQ(manager->m_popupTotal, 0);
        EXPECT_EQ(manager->m_popupText, LocalizedText("KEYGETPOINT"));

        PlayWorld::tap({405, 719});
        PlayWorld::frames(30);
        EXPECT_EQ(openPopup(*s), nullptr);
        EXPECT_GT(s->m_popupStep, static_cast<int>(s->play().resultPopups().size()));
        bool nextStage = false, backTitle = false;
        for (const auto& child : s->getChildren())
            if (auto* menu = dynamic_cast<ember::Menu*>(child.get()))
                for (const auto& item : menu->getChildren())
                    if (auto* image = dynamic_cast<ember::MenuItemImage*>(item.get())) {
                        nextStage |= image->imageName() == "nextstage.png";
                        backTitle |= image->imageName() == "backtitle.png";
                    }
        EXPECT_EQ(nextStage, clear);
        EXPECT_EQ(backTitle, !clear);
        auto& store = ember::KeyValueStore::shared();
        EXPECT_EQ(store.getIntegerForKey("KEY_TOTAL_POINT", -7), -7);
        EXPECT_EQ(store.getIntegerForKey("KEY_TITLE_NO", -7), -7);
        world.leaveScreen();
    }
}

namespace {

void writeMagic(const PlayWorld& world, const std::string& entry9) {
    std::ofstream(world.dir() + "/magic.json") << "{\"1\": {" << entry9 << ", \"speed\": [0,1,1,1,1,1,1,1,1,0.5,1]}}";
}

void copyParticleFile(const PlayWorld& world, const std::string& name) {
    std::filesystem::copy_file(kAssets + "/fireworks09.plist", world.dir() + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// Entry 9 with two systems: each starts at its start offset around (405, 819), flies to its end
// offset in the entry's time, stops, and 0.5 s later bursts again at the end point, for ever;
// the result screen removes the first.
TEST_F(ScreenEnd, FireworksFlyFromTheTablesStartToItsEndAndRepeat) {
    writeMagic(world, "\"p09_start_x\": [-100, 120], \"p09_start_y\": [-600, -500], "
                      "\"p09_x\": [-80, 90], \"p09_y\": [200, 150]");
    copyParticleFile(world, "fireworks09_1.plist");
    copyParticleFile(world, "fireworks09_2.plist");
    GScene* s = world.openScreen(1, 3, 3, 0);
    ASSERT_NE(s, nullptr);
    PlayWorld::tap({405, 719});
    ASSERT_TRUE(s->play().cleared());
    auto systems = fireworks(*s);
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0], s->m_fireworks.get());
    const ember::Vec2 start[] = {{305, 219}, {525, 319}}, end[] = {{325, 1019}, {495, 969}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The tap ran one frame: 1/60 s of the 0.5 s flight.
        expectNear(systems[i]->getPosition(), along(start[i], end[i], 1.f / 30));
        EXPECT_EQ(systems[i]->fileName().find("fireworks09_" + std::to_string(i + 1) + ".plist") != std::string::npos, true)
            << systems[i]->fileName();
        EXPECT_EQ(systems[i]->getPositionType(), ember::ParticlePositionType::Grouped);
        EXPECT_EQ(systems[i]->getZOrder(), 40);
        EXPECT_EQ(systems[i]->getTag(), 41);
    }
    PlayWorld::frames(33);  // 0.55 s: the flight of 0.5 s is over, the pause has begun
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(systems[i]->getPositionX(), end[i].x, 0.01);
        EXPECT_NEAR(systems[i]->getPositionY(), end[i].y, 0.01);
        EXPECT_FALSE(systems[i]->isActive()) << "emission stops at the end of the flight";
    }
    PlayWorld::frames(30);  // past the 0.5 s pause: the next burst, at the end point
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(systems[i]->isActive()) << "the burst repeats";
        EXPECT_NEAR(systems[i]->getPositionY(), end[i].y, 0.01);
    }
    PlayWorld::frames(60 * 3);
    EXPECT_NEAR(systems[1]->getPositionX(), end[1].x, 0.01);

    tapToResultScreen(*s);
    EXPECT_EQ(fireworks(*s).size(), 1u) << "the result screen removes the first system";
    EXPECT_EQ(s->m_fireworks, nullptr);
}

// The shipped table: entry 9 is one shell, emitting for 1 s a cycle, and nothing is left of the
// fireworks on the result screen.
TEST_F(ScreenEnd, ShippedFireworksAreOneShellGoneFromTheResultScreen) {
    GScene* s = world.openScreen(1, 3, 3, 0);
    ASSERT_NE(s, nullptr);
    PlayWorld::tap({405, 719});
    auto systems = fireworks(*s);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_NE(systems[0]->fileName().find("fireworks09.plist"), std::string::npos);
    EXPECT_FLOAT_EQ(systems[0]->getDuration(), 1.0f);
    EXPECT_EQ(systems[0]->getPositionType(), ember::ParticlePositionType::Free);
    const Magic table(1);
    const ember::Vec2 start{405.f + static_cast<float>(table.getMagicStartPosX(9, 0)),
                            819.f + static_cast<float>(table.getMagicStartPosY(9, 0))};
    const ember::Vec2 end{405.f + static_cast<float>(table.getMagicSystemPosX(9, 0)),
                          819.f + static_cast<float>(table.getMagicSystemPosY(9, 0))};
    expectNear(systems[0]->getPosition(), along(start, end, (1.f / 60) / table.getMagicSpeed(9)));
    EXPECT_GT(end.y, 819.f) << "the shell bursts above the banner";
    tapToResultScreen(*s);
    EXPECT_TRUE(fireworks(*s).empty());
}

// A damaged or shortened table still gives a clear with its banner and popups: one system at the
// centre, and no more than the six slots.
TEST_F(ScreenEnd, DamagedEffectTableDoesNotStopTheClear) {
    for (const std::string& table : {std::string("{ \"1\": [ broken"), std::string("{\"1\": {\"p09_x\": \"x\"}}"),
                                    std::string("{\"1\": {\"p09_x\": [1,2,3,4,5,6,7], \"p09_y\": [1], \"speed\": [1]}}")}) {
        SCOPED_TRACE(table);
        std::ofstream(world.dir() + "/magic.json") << table;
        for (int i = 1; i <= 7; ++i) copyParticleFile(world, "fireworks09_" + std::to_string(i) + ".plist");
        GScene* s = world.openScreen(1, 3, 3, 0);
        ASSERT_NE(s, nullptr);
        PlayWorld::tap({405, 719});
        ASSERT_TRUE(s->play().cleared());
        const auto systems = fireworks(*s);
        ASSERT_GE(systems.size(), 1u);
        EXPECT_LE(systems.size(), 6u);
        if (systems.size() == 1) {
            EXPECT_EQ(systems[0]->getPosition(), (ember::Vec2{405, 819}));
        }
        PlayWorld::frames(120);
        EXPECT_GE(tapToResultScreen(*s), 1);
        EXPECT_GT(s->m_popupStep, static_cast<int>(s->play().resultPopups().size()));
        world.leaveScreen();
    }
}

// The two particle steps copy as the engine's actions do, and act only on particle systems.
TEST(ParticleSteps, CopyAndActOnAParticleSystem) {
    auto stop = ParticleStop::create();
    auto reset = ParticleReset::create();
    auto stopCopy = stop->clone();
    auto resetCopy = reset->clone();
    EXPECT_STREQ(stopCopy->name(), "ParticleStop");
    EXPECT_STREQ(resetCopy->name(), "ParticleReset");
    EXPECT_NE(stopCopy.get(), stop.get());
    EXPECT_NE(dynamic_cast<ParticleStop*>(stopCopy.get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleReset*>(resetCopy.get()), nullptr);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<ember::FiniteTimeAction>(stopCopy)->getDuration(), 0.f);

    ember::ParticleConfig config;
    config.maxParticles = 10;
    config.duration = -1;
    auto system = ember::ParticleSystem::createWithConfig(config);
    ASSERT_TRUE(system->isActive());
    stopCopy->startWithTarget(system.get());
    stopCopy->step(0);
    EXPECT_FALSE(system->isActive());
    resetCopy->startWithTarget(system.get());
    resetCopy->step(0);
    EXPECT_TRUE(system->isActive());

    // On any other node the steps do nothing.
    auto node = ember::Node::create();
    auto other = ParticleStop::create();
    other->startWithTarget(node.get());
    other->step(0);
    EXPECT_TRUE(other->isDone());
}
