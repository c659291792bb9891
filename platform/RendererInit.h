// The renderer-init step the host runs each time its GL surface is created: the first time it
// starts the game, later times it rebuilds what the GPU lost.
#pragma once

namespace mine {

void rendererInit(int surfaceWidth, int surfaceHeight);
// True once the first renderer init has started the game.
bool gameStarted();

}  // namespace mine
