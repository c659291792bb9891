#include "engine/app/GraphicsReload.h"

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
}

}  // namespace ember
