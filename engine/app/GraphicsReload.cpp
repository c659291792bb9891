#include "engine/app/GraphicsReload.h"

#include "engine/scene/FrameRequest.h"

namespace ember {
namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void setGraphicsReloadHandler(std::function<void()> h) { handler() = std::move(h); }

void reloadGraphics() {
    if (handler()) handler()();
    requestFrame();  // the new surface holds no picture yet
}

}  // namespace ember
