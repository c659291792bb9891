// The picture of a shared clear: the running scene drawn into a render texture of the window's
// size and written as "screenshot.jpg" into the writable directory.
#include "engine/gl/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "settings/Init.h"

const char* const Init::kScreenShotFile = "screenshot.jpg";

bool Init::saveScreenShot() {
    auto& director = ember::Director::shared();
    ember::Scene* scene = director.getRunningScene();
    if (!scene) return false;
    const ember::Size size = director.getWinSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    auto texture = ember::RenderTexture::create(w, h);
    texture->begin();
    texture->visit(*scene);
    texture->end();
    // A picture that cannot be written is logged by the render texture, in one line.
    return texture->saveToFile(kScreenShotFile, ember::ImageFormat::Jpeg);
}
