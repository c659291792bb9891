// The result screen's ways on.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GScene.h"
#include "game/Top.h"
#include "settings/Init.h"

void GScene::retryCallback(ember::Node* /*sender*/) {
    Init::playSEButton("button.mp3");
    Top::changeBanner();
    Init::setAdRectHidden();
    // The stage was advanced when it was cleared: the new screen shows the next one.
    ember::Director::shared().replaceScene(GScene::scene());
}

void GScene::TopCallback(ember::Node* /*sender*/) {
    Init::playSEButton("button.mp3");
    Top::changeBanner();
    Init::setAdRectHidden();
    // The title menu is still to come; until then the mode starts again.
    ember::Director::shared().replaceScene(GScene::scene());
}
