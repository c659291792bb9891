// After the GL surface was created again, every GPU object is gone: the drawing backend registers
// how to rebuild its shaders and textures, and the start-up path asks for it.
#pragma once
#include <functional>

namespace ember {

void setGraphicsReloadHandler(std::function<void()> handler);
// Runs the registered handler (nothing when no backend draws).
void reloadGraphics();

}  // namespace ember
