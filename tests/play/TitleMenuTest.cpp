// The title menu built in-process: after a game over its picture slides down from the top edge.
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "screens/Top.h"

TEST(TitleMenu, AfterAGameOverThePictureSlidesDownToItsPlace) {
    PlayWorld world;
    world.writePng("mine_title.png", 740, 340);
    auto& director = ember::Director::shared();
    for (bool afterGameOver : {false, true}) {
        SCOPED_TRACE(afterGameOver ? "after a game over" : "from the splash");
        // The manager is shared, so the flag is set before the scene that depends on it is made.
        GScene::sharedGameManager()->m_gameOver = afterGameOver;
        auto scene = Top::scene();
        director.replaceScene(scene);
        PlayWorld::frames(1);
        auto* top = dynamic_cast<Top*>(scene->getChildren().front().get());
        ASSERT_NE(top, nullptr);
        auto picture = top->getChildByTag(Top::kTagTitlePicture);
        ASSERT_NE(picture, nullptr);
        const ember::Size size = director.getVisibleSize();
        const float place = size.height / 2 + 330;
        if (afterGameOver) {
            EXPECT_GT(picture->getPositionY(), place);
            // The bound is the picture's half height plus 25 below the top edge. On a height of
            // 1280, for example, it starts at 1085 or lower and rests at 970.
            EXPECT_LE(picture->getPositionY(), size.height - 340.f / 2 - 25);
        } else {
            EXPECT_EQ(picture->getPositionY(), place);
        }
        // At 60 frames a second 12 frames are just 0.2 s; the 13th makes sure the slide has ended.
        PlayWorld::frames(13);  // 0.2 s and a little more
        EXPECT_EQ(picture->getPositionY(), place);
        EXPECT_EQ(picture->getPositionX(), size.width / 2);
    }
    // Put back because the shared manager outlives this test and a later one would see a game
    // over.
    GScene::sharedGameManager()->m_gameOver = false;
    director.replaceScene(ember::Scene::create());
    PlayWorld::frames(1);
}
