// The renderer-init step the engine's renderer class runs each time its GL surface is created
// (on the host's GL thread, a GLES 2.0 context current): the first time it makes the GL renderer
// and starts the game, later times it rebuilds what the GPU lost.
#pragma once

namespace mine {

void rendererInit(int surfaceWidth, int surfaceHeight);
// True once the first renderer init has started the game.
bool gameStarted();

}  // namespace mine
